#include "sleep/SleepRecordScanner.h"

#include <array>
#include <cstring>

namespace selvo {

namespace {

// What each byte may be in the places the scanner reads; names are ASCII only.
enum : uint8_t {
    nameStart = 1,
    nameChar = 2,
    space = 4,
    // In an attribute value: the end of a run of bytes that are copied as they stand.
    valueStop = 8,
};

constexpr std::array<uint8_t, 256> byteClasses = [] {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || c == '_' || c == ':') t[c] |= nameStart | nameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') t[c] |= nameChar;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') t[c] |= space;
        if (c < 0x20 || c >= 0x80 || c == '"' || c == '\'' || c == '&' || c == '<')
            t[c] |= valueStop;
    }
    return t;
}();

inline bool is(char c, uint8_t kind) {
    return (byteClasses[static_cast<unsigned char>(c)] & kind) != 0;
}

const char* skipSpace(const char* p, const char* end) {
    while (p < end && is(*p, space))
        ++p;
    return p;
}

const char* skipNameChars(const char* p, const char* end) {
    while (p < end && is(*p, nameChar))
        ++p;
    return p;
}

// The length of the UTF-8 sequence at `p` when it encodes a character XML allows (no surrogate,
// no U+FFFE or U+FFFF, no overlong form, nothing past U+10FFFF); 0 when it does not; -1 when it
// runs past `end`.
int characterLength(const char* p, const char* end) {
    const auto byte = [&](int i) { return static_cast<unsigned char>(p[i]); };
    const unsigned lead = byte(0);
    int n;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (lead < 0xC2) {
        return 0;
    } else if (lead < 0xE0) {
        n = 2;
    } else if (lead < 0xF0) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        n = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (int i = 1; i < n; ++i) {
        if (p + i == end) return -1;
        const unsigned b = byte(i);
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return 0;
    }
    if (lead == 0xEF && byte(1) == 0xBF && byte(2) >= 0xBE) return 0;
    return n;
}

bool isXmlCharacter(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

char* putUtf8(uint32_t c, char* out) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

// Names met so far, each with a small id. Open addressing in a table four times the size of the
// most names it holds.
class SleepRecordScanner::Names {
  public:
    // The names never move, so views of them stay valid.
    Names() {
        slots_.fill(free);
        names_.reserve(distinctNameLimit);
    }

    // The id of `name`, added if new; -1 once the table is full.
    int find(std::string_view name) {
        for (size_t i = hash(name) & (slotCount - 1);; i = (i + 1) & (slotCount - 1)) {
            const uint16_t id = slots_[i];
            if (id == free) {
                if (names_.size() == distinctNameLimit) return -1;
                slots_[i] = uint16_t(names_.size());
                names_.emplace_back(name);
                return slots_[i];
            }
            if (names_[id] == name) return id;
        }
    }

    std::string_view name(int id) const { return names_[size_t(id)]; }

  private:
    static constexpr size_t slotCount = 4 * distinctNameLimit;
    static constexpr uint16_t free = 0xFFFF;

    static size_t hash(std::string_view s) {
        uint64_t head = 0, tail = 0;
        if (s.size() >= 8) {
            std::memcpy(&head, s.data(), 8);
            std::memcpy(&tail, s.data() + s.size() - 8, 8);
        } else {
            std::memcpy(&head, s.data(), s.size());
        }
        const uint64_t h = head * 0x9E3779B97F4A7C15ull ^ (tail + s.size()) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29));
    }

    std::array<uint16_t, slotCount> slots_;
    std::vector<std::string> names_;
};

SleepRecordScanner::SleepRecordScanner(std::string_view rootName, bool rootOpen,
                                       ElementHandler handler, void* context)
    : handler_(handler), context_(context), elements_(std::make_unique<Names>()),
      attributeNames_(std::make_unique<Names>()), seenInTag_(distinctNameLimit, 0) {
    open_.reserve(depthLimit);
    attributes_.reserve(attributeLimit);
    // The root's name is read again in its end tag, so it has to be one the scanner reads.
    bool readable = !rootName.empty() && rootName.size() <= nameLimit && is(rootName[0], nameStart);
    for (const char c : rootName)
        readable = readable && is(c, nameChar);
    if (!readable) {
        refused_ = true;
        return;
    }
    const int root = elements_->find(rootName);
    if (rootOpen)
        open_.push_back(uint16_t(root));
    else
        rootEnded_ = true;
}

SleepRecordScanner::~SleepRecordScanner() = default;

SleepRecordScanner::Status SleepRecordScanner::scan(const char* data, size_t size, bool last,
                                                    size_t& consumed) {
    consumed = 0;
    const char* const end = data + size;
    const char* p = data;
    while (!refused_) {
        p = skipSpace(p, end);
        consumed = size_t(p - data);
        if (p == end) {
            if (!last) return Status::more;
            if (rootEnded_) return Status::done;
            break;
        }
        // Text, and anything at all after the root: the XML reader knows what it is.
        if (*p != '<' || rootEnded_) break;
        // A tag is read within the bound, so what it decodes to fits the value buffer.
        const bool bounded = size_t(end - p) > tokenLimit;
        const char* stop = bounded ? p + tokenLimit : end;
        const char* next = nullptr;
        Tag tag = Tag::incomplete;
        int element = -1;
        bool opens = false;
        if (p + 1 < stop) {
            if (p[1] == '/')
                tag = endTag(p, stop, next);
            else if (is(p[1], nameStart))
                tag = startTag(p, stop, next, element, opens);
            else
                tag = Tag::outside; // comment, CDATA, processing instruction, or an error
        }
        if (tag == Tag::incomplete && !last && !bounded) return Status::more;
        if (tag != Tag::complete) break;
        p = next;
        consumed = size_t(p - data);
        if (element < 0) {
            open_.pop_back();
            rootEnded_ = open_.empty();
            continue;
        }
        if (opens) {
            if (open_.size() == depthLimit) break;
            open_.push_back(uint16_t(element));
        }
        if (!handler_(context_, elements_->name(element), attributes_.data(), attributes_.size()))
            return Status::stopped;
    }
    refused_ = true;
    return Status::handOver;
}

SleepRecordScanner::Tag SleepRecordScanner::endTag(const char* tag, const char* end,
                                                   const char*& next) {
    const char* name = tag + 2;
    if (name == end) return Tag::incomplete;
    if (!is(*name, nameStart)) return Tag::outside;
    const char* p = skipNameChars(name + 1, end);
    const std::string_view closes(name, size_t(p - name));
    p = skipSpace(p, end);
    if (p == end) return Tag::incomplete;
    if (*p != '>' || closes != elements_->name(open_.back())) return Tag::outside;
    next = p + 1;
    return Tag::complete;
}

SleepRecordScanner::Tag SleepRecordScanner::startTag(const char* tag, const char* end,
                                                     const char*& next, int& element, bool& opens) {
    const char* name = tag + 1;
    const char* p = skipNameChars(name + 1, end);
    if (p == end) return Tag::incomplete;
    if (size_t(p - name) > nameLimit) return Tag::outside;
    element = elements_->find({name, size_t(p - name)});
    if (element < 0) return Tag::outside;

    attributes_.clear();
    decodedUsed_ = 0;
    ++tag_;
    for (;;) {
        const char* gap = p;
        p = skipSpace(p, end);
        if (p == end) return Tag::incomplete;
        if (*p == '>') {
            next = p + 1;
            opens = true;
            return Tag::complete;
        }
        if (*p == '/') {
            if (p + 1 == end) return Tag::incomplete;
            if (p[1] != '>') return Tag::outside;
            next = p + 2;
            opens = false;
            return Tag::complete;
        }
        // Attributes are set apart from the name and from each other by whitespace.
        if (p == gap || !is(*p, nameStart)) return Tag::outside;
        const char* key = p;
        p = skipNameChars(p + 1, end);
        const std::string_view keyName(key, size_t(p - key));
        p = skipSpace(p, end);
        if (p == end) return Tag::incomplete;
        if (*p != '=') return Tag::outside;
        p = skipSpace(p + 1, end);
        if (p == end) return Tag::incomplete;
        const char quote = *p;
        if (quote != '"' && quote != '\'') return Tag::outside;
        ++p;
        std::string_view text;
        if (const Tag read = value(p, end, quote, text); read != Tag::complete) return read;

        if (keyName.size() > nameLimit || attributes_.size() == attributeLimit) return Tag::outside;
        const int id = attributeNames_->find(keyName);
        if (id < 0 || seenInTag_[size_t(id)] == tag_) return Tag::outside;
        seenInTag_[size_t(id)] = tag_;
        attributes_.push_back({keyName, text});
    }
}

// Reads an attribute value from after its opening quote to past its closing one. A value that
// holds a reference, a tab or a line break is decoded into the value buffer: references replaced,
// each tab, line feed, carriage return or CR LF pair made one space; any other stays a view
// of the input.
SleepRecordScanner::Tag SleepRecordScanner::value(const char*& p, const char* end, char quote,
                                                  std::string_view& text) {
    const char* const start = p;
    char* out = nullptr; // set once the value differs from its bytes
    const char* copied = start;
    for (;;) {
        while (p < end && !is(*p, valueStop))
            ++p;
        if (p == end) return Tag::incomplete;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == static_cast<unsigned char>(quote)) break;
        if (c == '"' || c == '\'') {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            const int n = characterLength(p, end);
            if (n < 0) return Tag::incomplete;
            if (n == 0) return Tag::outside;
            p += n;
            continue;
        }
        if (c != '&' && c != '\t' && c != '\n' && c != '\r') return Tag::outside; // '<', controls

        if (out == nullptr) {
            if (!decoded_) decoded_.reset(new char[tokenLimit]);
            out = decoded_.get() + decodedUsed_;
        }
        std::memcpy(out, copied, size_t(p - copied));
        out += p - copied;
        if (c == '&') {
            uint32_t character = 0;
            if (const Tag read = reference(p, end, character); read != Tag::complete) return read;
            out = putUtf8(character, out);
        } else {
            *out++ = ' ';
            ++p;
            if (c == '\r') {
                if (p == end) return Tag::incomplete;
                if (*p == '\n') ++p;
            }
        }
        copied = p;
    }
    if (out == nullptr) {
        text = std::string_view(start, size_t(p - start));
    } else {
        std::memcpy(out, copied, size_t(p - copied));
        out += p - copied;
        char* const first = decoded_.get() + decodedUsed_;
        text = std::string_view(first, size_t(out - first));
        decodedUsed_ = size_t(out - decoded_.get());
    }
    ++p;
    return Tag::complete;
}

// A character reference or one of the five predefined entities, from its '&' to past its ';'.
SleepRecordScanner::Tag SleepRecordScanner::reference(const char*& p, const char* end,
                                                      uint32_t& character) {
    const char* q = p + 1;
    if (q == end) return Tag::incomplete;
    if (*q == '#') {
        if (++q == end) return Tag::incomplete;
        const bool hex = *q == 'x';
        if (hex) ++q;
        const char* const digits = q;
        uint32_t n = 0;
        for (;; ++q) {
            if (q == end) return Tag::incomplete;
            const char d = *q;
            uint32_t v;
            if (d >= '0' && d <= '9')
                v = uint32_t(d - '0');
            else if (hex && d >= 'a' && d <= 'f')
                v = uint32_t(d - 'a' + 10);
            else if (hex && d >= 'A' && d <= 'F')
                v = uint32_t(d - 'A' + 10);
            else
                break;
            n = n * (hex ? 16 : 10) + v;
            if (n > 0x10FFFF) return Tag::outside;
        }
        if (q == digits || *q != ';' || !isXmlCharacter(n)) return Tag::outside;
        character = n;
        p = q + 1;
        return Tag::complete;
    }
    size_t length = 0;
    for (;; ++length) {
        if (q + length == end) return Tag::incomplete;
        if (q[length] == ';') break;
        if (length == 4) return Tag::outside;
    }
    const std::string_view name(q, length);
    if (name == "lt")
        character = '<';
    else if (name == "gt")
        character = '>';
    else if (name == "amp")
        character = '&';
    else if (name == "quot")
        character = '"';
    else if (name == "apos")
        character = '\'';
    else
        return Tag::outside; // declared elsewhere, or not at all: the XML reader's to say
    p = q + length + 1;
    return Tag::complete;
}

} // namespace selvo
