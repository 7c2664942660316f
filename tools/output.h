// Where the tool's own lines go: the stream that was C stdout, fully
// buffered, each item's lines sent in one write when it ends (or those of
// items that end together), so that runs side by side on one pipe never
// tear one another's lines.
#ifndef VEKIMAGER_TOOLS_OUTPUT_H
#define VEKIMAGER_TOOLS_OUTPUT_H

#include <cstdio>
#include <string_view>

// Standard output failed: the run ends with "write error: REASON". Not a
// std::exception, so that no item's guard takes it for the item's failure.
struct WriteError {
    int error;  // errno
};

// Before anything else: keeps C stdout as the tool's stream.
void start_output();

// Writes TEXT, whole lines. Lines that would not fit in the buffer after
// what it holds go out after it, so that no write ends inside a line that
// fits the buffer. Throws WriteError.
void put(std::string_view text);

// An item is done: its lines go out now, unless items are held. Throws
// WriteError.
void end_item();

// While items are held (several jobs, whose items end in bursts), their
// lines wait in the buffer until send_items() (which throws WriteError) or
// until the buffer is full, and still go out as whole lines.
void hold_items(bool hold);
void send_items();

// Before a message on stderr, what the tool's stream holds goes out. With
// items held, a write error there ends the run (throws WriteError), where
// the item before the message would have ended it.
void before_message();

#endif
