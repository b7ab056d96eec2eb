// CTavrinDoc: the document of the one-document program. It holds nothing:
// the tables belong to the main frame. New, Open and Save reach it and
// change nothing.
#pragma once

namespace tavrin {

class CTavrinDoc {
public:
    CTavrinDoc() = default;
    CTavrinDoc(const CTavrinDoc&) = delete;
    CTavrinDoc& operator=(const CTavrinDoc&) = delete;

    // Starts a fresh, empty document: true, nothing to clear.
    bool OnNewDocument() { return true; }
    bool IsModified() const { return false; }
};

}  // namespace tavrin
