#pragma once
// A session of the host: its own commands registered and one empty drawing
// open; ending it unloads every module and closes every drawing.
namespace cadhost {
void startSession();
void endSession();
// endSession as the process ends: the drawings are closed (their modules told)
// but their memory is left to the operating system, which takes it back
// faster than destroying them object by object would; the sanitizer build
// destroys them, so that its leak check still sees everything else.
void endSessionAtExit();
}  // namespace cadhost
