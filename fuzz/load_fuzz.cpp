// zeltorix-cli's text loader: any text is loaded or refused with a message. A text that
// loads is dumped (stale bytes kept) and the dump loaded again: it must give the same kind of
// file and the same bytes, and dumping those gives the same text again.
#include <string>
#include <vector>

#include "cli/textforms.h"
#include "fuzz/fuzz_common.h"

using zxfuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    cli::FileKind kind = cli::FileKind::kUnknown;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!cli::loadText(text, kind, bytes, error)) {
        expect(!error.empty(), "a text refused without a message");
        return 0;
    }
    expect(kind != cli::FileKind::kUnknown, "a text loaded as no kind of file");

    cli::DumpOptions all;
    all.stale = true;
    std::string dumped;
    expect(cli::dumpFile(kind, bytes, all, dumped, error), "a loaded file that its dump refuses: " + error);
    cli::FileKind again = cli::FileKind::kUnknown;
    std::vector<uint8_t> reloaded;
    expect(cli::loadText(dumped, again, reloaded, error), "the dump of a loaded file does not load: " + error);
    expect(again == kind, "the dump loads as another kind of file");
    expect(reloaded == bytes, "load, dump, load gives other bytes");
    std::string redumped;
    expect(cli::dumpFile(kind, reloaded, all, redumped, error) && redumped == dumped,
           "the same bytes dump to another text");
    return 0;
}
