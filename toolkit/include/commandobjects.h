#pragma once
// Command objects: a leader runs a command; its parameter object collects the
// input and puts the view back when it goes, on every way out.
#include "ge/point2d.h"

class CommandLeader {
public:
    virtual ~CommandLeader() = default;
    // The command's status: 0, an error status, or 180 when cancelled.
    virtual int Run() = 0;
};

class CommandParameter {
public:
    // Remembers the corners of the current view.
    CommandParameter();
    // Shows the remembered view again.
    virtual ~CommandParameter();
    CommandParameter(const CommandParameter&) = delete;
    CommandParameter& operator=(const CommandParameter&) = delete;
    // 0 when everything was collected, 180 when the user cancelled.
    virtual int Collect() = 0;

    AcGePoint2d lowerLeft;
    AcGePoint2d upperRight;
};
