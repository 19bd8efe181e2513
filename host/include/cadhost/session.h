#pragma once
// A session of the host: its own commands registered and one empty drawing
// open; ending it unloads every module, closes every drawing and takes the
// rest of the host's process-wide state (commands, AutoLISP functions,
// selection sets, logs, faults, system services...) back to a new process's,
// so that the next session in the process starts clean.
namespace cadhost {
void startSession();
void endSession();
// endSession as the process ends: the drawings are closed (their modules told)
// but their memory is left to the operating system, which takes it back
// faster than destroying them object by object would; the sanitizer build
// destroys them, so that its leak check still sees everything else.
void endSessionAtExit();
}  // namespace cadhost
