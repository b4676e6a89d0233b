// The tape's names of the keys, read from the faces the keypads show.
#include "keys/key_faces.h"

#include <span>

namespace nbx {
namespace {

using namespace key_faces;

// Faces drawn as pictures, which the tape cannot show: their words.
struct TapeWord {
    int32_t command;
    const char* word;
};
constexpr TapeWord kTapeWords[] = {{kCmdSquareRoot, "sqrt"}, {kCmdRoot, "root"}};

// A blank key's label is empty and kNone's is null; a match on either names nothing, so the search
// goes on.
const char* NamedFace(const Face& face, int command) {
    return face.command == command && face.label && face.label[0] ? face.label : nullptr;
}
const char* NamedIn(std::span<const KeyFace> table, int command) {
    for (const KeyFace& k : table) {
        if (const char* name = NamedFace(k.face, command)) return name;
        if (const char* name = NamedFace(k.shifted, command)) return name;
    }
    return nullptr;
}

}  // namespace

// The first match wins, so order settles a command with two faces: kCmdAllClear gives "AC" from
// kMainCommon, not "REG" from kFunctionRpn. The view points into string literals and stays valid.
std::string_view TapeFaceOf(int command) {
    // Must precede the tables, since kFunctionModes also holds both roots, with their picture
    // labels.
    for (const TapeWord& w : kTapeWords) {
        if (w.command == command) return w.word;
    }
    // Without kMainEnter here, kCmdEquals is "=" in RPN too.
    const std::span<const KeyFace> tables[] = {
        kMainCommon,        kMainEquals,  kMainPoint,          kMainStatistics,     kFunctionCommon,
        kFunctionAlgebraic, kFunctionRpn, kHyperbolicFaces[0], kHyperbolicFaces[1],
    };
    for (const std::span<const KeyFace> table : tables) {
        if (const char* name = NamedIn(table, command)) return name;
    }
    // The angle group precedes the time group, so kCmdDegreesHours gives the degree sign, not
    // "hr".
    for (const auto& group : kFunctionModes) {
        for (const ModeFace& m : group) {
            if (const char* name = NamedFace(m.face, command)) return name;
            if (const char* name = NamedFace(m.shifted, command)) return name;
        }
    }
    // threeVectorsOnly is not consulted: kCmdVectorProduct is ")x(" whatever the dimension.
    for (const MatrixFace& m : kMatrixFaces) {
        if (const char* name = NamedFace(m.shifted, command)) return name;
    }
    return {};
}

}  // namespace nbx
