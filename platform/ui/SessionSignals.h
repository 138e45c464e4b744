// The signals by which the session ends a program (SIGHUP when its terminal closes, SIGINT,
// SIGTERM), and the display going away, reach the program's answer to the session's end
// (SetSessionEndHandler) on its own thread, from inside whichever loop that thread runs, with or
// without a display. A program without an answer ends as the signal's default would end it.
#pragma once

namespace platform::ui {

// Installs the handlers for the calling thread, the one that answers.
void WatchSessionSignals();
// Whether a thread watches (and so answers a request).
bool SessionSignalsWatched();
// A request from another thread or from a signal, answered on the watching thread.
void AskSessionEnd(int signal);
// Run by every message retrieval: answers a request that came, on the watching thread.
void AnswerAskedSessionEnd();

}  // namespace platform::ui
