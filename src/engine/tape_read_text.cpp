// The reasons a tape file was left unread, in the words every front-end shows them in.
#include "engine/tape.h"
#include "files/atomic_file.h"

namespace nbx {

std::string TapeReadText(const Tape::ReadResult& read) {
    switch (read.outcome) {
        case Tape::ReadResult::NotATape:
            return "it holds lines that are not history tape lines";
        case Tape::ReadResult::TooLarge:
            return "it is larger than a history tape can be";
        default:
            return FileErrorText(read.error);
    }
}

}  // namespace nbx
