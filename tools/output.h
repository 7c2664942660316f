// Where the tool's lines go. Without --brief they share C stdout with the
// library's lines, in order. With --brief, in check mode and for time, C
// stdout, which the library writes to, is pointed elsewhere and the tool
// writes its own lines to a stream of its own on the original standard
// output.
#ifndef VEKIMAGER_TOOLS_OUTPUT_H
#define VEKIMAGER_TOOLS_OUTPUT_H

#include <cstdio>
#include <string>
#include <string_view>

class Output {
public:
    // Makes sure descriptors 0 to 2 are open, so that no file the tool opens
    // takes their place (a closed one still fails every read or write).
    static void hold_standard_descriptors();

    // Until divert_library, the tool's lines go to C stdout. After it, C
    // stdout goes to /dev/null, or with CAPTURE to a pipe that
    // capture_text() reads back; the tool's lines to a dup of fd 1. False,
    // with REASON naming what could not be opened, when that fails.
    bool divert_library(bool capture, std::string &reason);

    std::FILE *stream() const { return out_; }

    // Until show_library(), the library's lines go to /dev/null rather than
    // to the tool's standard output (without divert_library, where they are
    // not already kept off it); C stdout is flushed before each switch, so
    // what it held before goes out and what it takes in between does not.
    // Returns 0, or the errno of what could not be opened.
    int hide_library();
    void show_library();

    // Everything the library has written to C stdout since the last call,
    // when capturing. False when it cannot be read back.
    bool capture_text(std::string &text);

    // Throws WriteError when the tool's stream or C stdout has failed a
    // write: what is left of the run could not be shown either.
    void check_written();
    // Flushes both streams; throws WriteError on any write error.
    void finish();

private:
    std::FILE *out_ = stdout;
    int capture_ = -1;  // the read end of the pipe the library's lines go to
    int shown_ = -1;    // while hidden: descriptor 1 as it was
    int hidden_ = -1;   // /dev/null, kept open once needed
};

// Standard output failed: the run ends with "write error: REASON". Not a
// std::exception, so that no item's guard takes it for the item's failure.
struct WriteError {
    int error;  // errno
};

// Escapes a name for a message on stderr: as escape_name, and any other
// control byte as \xHH, so no control character reaches the terminal raw.
std::string shown(std::string_view name);

// "vekimager-util: ITEM: REASON" on stderr, after what stdout already holds.
void complain(const Output &output, std::string_view item, std::string_view reason);
// "vekimager-util: TEXT" on stderr.
void complain(const Output &output, std::string_view text);

// Writes NAME for a line of the tool's: escaped when it needs to be (the
// caller has started the line with a backslash then).
void put_name(std::FILE *out, std::string_view name);

#endif
