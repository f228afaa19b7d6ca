#pragma once
// Reads the body of a health export, everything after the root element's start tag, several
// times faster than the general XML reader, for the shape exports have: elements with attributes
// and whitespace between them. It reports each element start as the XML reader would (name,
// attributes in document order, values decoded and normalised), and it never decides what the
// XML reader might decide differently: whatever lies outside that shape, or past its bounds,
// makes it stop and hand the document over, undecided, to be read again by the XML reader.
//
// Outside the shape: text other than whitespace, comments, processing instructions, CDATA
// sections, names with bytes beyond ASCII, entity references other than the five predefined
// ones, and every error. The bounds keep its own memory, and what the XML reader would need for
// the same body, small and fixed: one token, a few hundred distinct names, a shallow nesting.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {

class SleepRecordScanner {
  public:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    // One element start; false stops the scan. The views last until the handler returns.
    using ElementHandler = bool (*)(void* context, std::string_view name,
                                    const Attribute* attributes, size_t count);

    enum class Status {
        more,     // every complete token is read: call again with the rest and what follows
        done,     // the root ended and only whitespace followed it
        stopped,  // the handler asked to stop
        handOver, // the document is not for this scanner: read all of it with the XML reader
    };

    // A tag longer than this is left to the XML reader, and so is its memory for it.
    static constexpr size_t tokenLimit = size_t(1) << 20;
    static constexpr size_t depthLimit = 256;
    static constexpr size_t nameLimit = 256;
    // Distinct element names and distinct attribute names, each: the XML reader keeps every one
    // it meets for the rest of the document.
    static constexpr size_t distinctNameLimit = 256;
    static constexpr size_t attributeLimit = 256;

    // Reads on after the start tag of the root element named `rootName`; `rootOpen` is false
    // when that tag was an empty-element tag.
    SleepRecordScanner(std::string_view rootName, bool rootOpen, ElementHandler handler,
                       void* context);
    ~SleepRecordScanner();
    SleepRecordScanner(const SleepRecordScanner&) = delete;
    SleepRecordScanner& operator=(const SleepRecordScanner&) = delete;

    // Reads the complete tokens at the front of the `size` bytes at `data` and sets `consumed`
    // to their length; with `more`, the remaining bytes (part of one token) come first in the
    // next call. `last`: nothing follows these bytes.
    Status scan(const char* data, size_t size, bool last, size_t& consumed);

  private:
    class Names;
    enum class Tag { complete, incomplete, outside };

    Tag startTag(const char* tag, const char* end, const char*& next, int& element, bool& opens);
    Tag endTag(const char* tag, const char* end, const char*& next);
    Tag value(const char*& p, const char* end, char quote, std::string_view& text);
    static Tag reference(const char*& p, const char* end, uint32_t& character);

    ElementHandler handler_;
    void* context_;
    std::unique_ptr<Names> elements_;
    std::unique_ptr<Names> attributeNames_;
    std::vector<uint16_t> open_; // element ids, the root first
    bool rootEnded_ = false;
    bool refused_ = false;
    std::vector<Attribute> attributes_;
    // The tag in which each attribute name was last seen, to find a repeated one.
    std::vector<uint64_t> seenInTag_;
    uint64_t tag_ = 0;
    // Decoded values of the current tag; never longer than the tag, so never reallocated.
    std::unique_ptr<char[]> decoded_;
    size_t decodedUsed_ = 0;
};

} // namespace selvo
