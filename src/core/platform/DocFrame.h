#pragma once

// What a document needs of a window that shows it: the window layer's frames
// implement it, so that documents can close their windows without knowing
// them.
class IDocFrame {
public:
    virtual ~IDocFrame() = default;
    // Closes the window without asking its document (the document is closing).
    virtual void CloseFrameWithoutQuestion() = 0;
};
