#pragma once
// Application messages the platform sends to a module's entry point.

namespace AcRx {
enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13,
    kInitDialogMsg = 14,
    kEndDialogMsg = 15,
    kSuspendMsg = 16,
};

enum AppRetCode {
    kRetOK = 0,
    kRetError = 3,
};
}  // namespace AcRx

namespace cadhost {
// The interface version a module must report to be loaded.
constexpr int kApiVersion = 19;
}  // namespace cadhost

// How the host's modules export their entry points.
#define CADHOST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
