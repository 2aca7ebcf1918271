#pragma once

// A session that ends (SIGTERM at log-off, SIGHUP when the terminal goes, SIGINT from it) is
// told to the loop through a descriptor, which becomes readable; the handler does nothing
// more. A second signal finds the default action again and ends a process whose loop no
// longer answers. Returns the descriptor, or -1 when none could be made.
int CatchSessionEnd();

// Empties the descriptor once the loop has seen it.
void DrainSessionEnd(int descriptor);
