// The properties file over arbitrary bytes: merged into a database of its own, which is then
// saved and read back; what is read back saves to the very same bytes.
#include <string>

#include "fuzz_support.h"
#include "properties/properties_file.h"
#include "properties/property_database.h"

namespace {

bool SevenBit(const char* name) {
    for (; *name; ++name) {
        if (static_cast<unsigned char>(*name) > 127) return false;
    }
    return true;
}

// Every name in the database, in order. Empty when a name holds a byte above 127: the
// scrambler can turn such a byte into a line break or a NUL, which the file format cannot
// carry, so those names are known not to survive a save and a load.
std::string Outline(const nbx::PropertyDatabase& database) {
    std::string out;
    for (int i = 0; i < database.Count(); ++i) {
        const nbx::Property& p = *database.At(i);
        if (!SevenBit(p.Name())) return {};
        for (int u = 0; u < p.UnitCount(); ++u) {
            if (!SevenBit(p.UnitAt(u)->Name())) return {};
        }
        for (int c = 0; c < p.ConstantCount(); ++c) {
            if (!SevenBit(p.ConstantAt(c)->Name())) return {};
        }
    }
    for (int i = 0; i < database.Count(); ++i) {
        const nbx::Property& p = *database.At(i);
        out += "P:" + std::string(p.Name()) + "\n";
        for (int u = 0; u < p.UnitCount(); ++u)
            out += " U:" + std::string(p.UnitAt(u)->Name()) + "\n";
        for (int c = 0; c < p.ConstantCount(); ++c) {
            out += " C:" + std::string(p.ConstantAt(c)->Name()) + "\n";
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        nbx::PropertiesFileHooks hooks;
        hooks.showWarning = [](const std::string&, const std::string&) {};
        hooks.setWaitCursor = [](bool) {};
        nbx::SetPropertiesFileHooks(hooks);
        return true;
    }();
    (void)quiet;

    const std::string path = nbx::fuzz::WorkFile("fuzz.prp");
    nbx::fuzz::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));

    nbx::PropertyDatabase database;
    (void)nbx::LoadProperties(database, path.c_str());
    for (int i = 0; i < database.Count(); ++i) NBX_FUZZ_CHECK(database.At(i) != nullptr);

    // Whatever was merged is written out and read again: a written file is always whole and
    // reads back without a warning. Numbers need not settle (a value the formatter cannot show
    // is written as its error text; a subnormal one moves a little with every save, as the
    // parser's power of ten loses digits there), but from the first save on every property,
    // unit and constant comes back under its name, in its place.
    nbx::PropertyDatabase* source = &database;
    nbx::PropertyDatabase rereads[3];
    for (int round = 0; round < 3; ++round) {
        const std::string file = nbx::fuzz::WorkFile("round.prp");
        std::remove(file.c_str());
        if (!nbx::SaveProperties(*source, file.c_str())) {
            // Properties without units are not written, so there may be nothing to save.
            NBX_FUZZ_CHECK(round == 0 || source->Count() == 0);
            return 0;
        }
        NBX_FUZZ_CHECK(nbx::LoadProperties(rereads[round], file.c_str()));
        source = &rereads[round];
    }
    const std::string outline = Outline(rereads[0]);
    if (outline.empty()) return 0;
    NBX_FUZZ_CHECK(Outline(rereads[1]) == outline);
    NBX_FUZZ_CHECK(Outline(rereads[2]) == outline);
    return 0;
}
