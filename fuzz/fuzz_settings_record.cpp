// Each settings record ("Mode", "Display", "MainKeypad", "FunctionKeypad") from arbitrary
// bytes, fed to its owner's start-up: a headless calculator starts with it in its settings
// folder, is used a little, painted and closed, and then writes a record of the right size.
#include <cstdint>
#include <string>

#include "display/display_window.h"
#include "engine/commands.h"
#include "fuzz_support.h"
#include "keypad/keypad_window.h"

namespace {

struct Record {
    const char* name;
    size_t size;
};
constexpr Record kRecords[] = {
    {nbx::kModeValueName, nbx::kModeRecordSize},
    {nbx::kDisplayValueName, nbx::kDisplayRecordSize},
    {"MainKeypad", nbx::kKeypadRecordSize},
    {"FunctionKeypad", nbx::kKeypadRecordSize},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    nbx::fuzz::ScratchFolder();
    nbx::fuzz::ForgetFiles();

    // The first byte picks the record; its top bit keeps a wrong size as it came.
    const Record& record = kRecords[(data[0] & 0x7f) % std::size(kRecords)];
    const bool exactSize = (data[0] & 0x80) == 0;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (exactSize) bytes.resize(record.size, '\0');
    NBX_FUZZ_CHECK(nbx::WriteSettings(record.name, bytes.data(), static_cast<int>(bytes.size())));
    nbx::CloseSettingsKey();

    {
        nbx::fuzz::HeadlessSession session;
        NBX_FUZZ_CHECK(session.Launch());
        nbx::Calculator& c = *session.TheCalculator();
        nbx::HeadlessPlatform& platform = session.Platform();
        static constexpr int kKeys[] = {'1',
                                        '2',
                                        '+',
                                        '3',
                                        '=',
                                        nbx::kCmdLeftParen,
                                        '7',
                                        '*',
                                        nbx::kCmdHexA,
                                        nbx::kCmdRightParen,
                                        nbx::kCmdShift,
                                        nbx::kCmdMemoryInput,
                                        '/',
                                        '=',
                                        nbx::kCmdCopy};
        for (int command : kKeys) {
            c.ExecuteCommand(command, 0);
            NBX_FUZZ_CHECK(session.Pump());
        }
        (void)platform.Paint(session.MainWindow());
        if (c.Display().window()) (void)platform.Paint(c.Display().window());
        platform.AdvanceTime(1000);
        for (nbx::HeadlessWindow* w : platform.WindowsOfKind(nbx::WindowKind::Generic)) {
            (void)platform.Paint(w);
        }
        session.Close();
    }

    // The owner wrote its own record back, whole, at shutdown.
    std::string written(record.size + 1, '\0');
    NBX_FUZZ_CHECK(nbx::ReadSettings(record.name, written.data(), static_cast<int>(record.size)));
    nbx::CloseSettingsKey();
    return 0;
}
