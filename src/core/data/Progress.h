#pragma once

#include <QString>

// A progress indication of a long operation (the status bar's progress bar in
// the program). Made by the context, advanced by the operation.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Advances by the step; past the maximum it starts again at the minimum.
    virtual int StepIt() = 0;
};
