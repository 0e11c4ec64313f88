#pragma once

// What the main window asks of a filter document when groups or search
// results change. The filter document (a CDocument) implements it; the main
// window finds it with dynamic_cast from a window's active document.
class IFilterDocument {
public:
    virtual ~IFilterDocument() = default;

    // Reloads the document's elements from its group of elements.
    virtual void SyncWithGroup() = 0;
    // -1 marks a document whose group no longer exists.
    virtual int CurrentElement() const = 0;
    // The found lines changed (rebuild true) or were reordered (false). The
    // main window has already told the document's report, when it has one
    // (marked out of date and, on a change, rebuilt at once).
    virtual void OnResultChanged(bool rebuild) = 0;
};
