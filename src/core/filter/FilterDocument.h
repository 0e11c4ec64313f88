#pragma once

// What the main window asks of a filter document when search results
// change. The main window finds it with dynamic_cast from a window's active
// document. (Groups and filter windows it handles on CTarvoDoc itself.)
class IFilterDocument {
public:
    virtual ~IFilterDocument() = default;

    // The found lines changed (rebuild true) or were reordered (false). The
    // main window has already told the document's report, when it has one
    // (marked out of date and, on a change, rebuilt at once).
    virtual void OnResultChanged(bool rebuild) = 0;
};
