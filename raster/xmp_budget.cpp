// SPDX-License-Identifier: Apache-2.0
#include "raster/xmp_budget.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace pictomill {

namespace {

// The local part of a tag's name: the XMP toolkit knows RDF's elements by their namespace,
// whatever prefix a packet gives it.
std::string_view LocalName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The properties of one packet, counted as the toolkit will hold them: every element and
// attribute but namespace declarations, and in each set of siblings.
class TXmpWeigher {
public:
    struct TWeight {
        bool within = true;
        std::size_t end = 0; // where the weighing stopped
    };

    // Weighs `xml` from its start: all of it, stopping as soon as the budget is passed; or,
    // with `firstElementOnly`, to the end of the element it begins with (or of the text, when
    // that element does not close), which is where the weighing says it stopped.
    TWeight Weigh(std::string_view xml, bool firstElementOnly) {
        std::size_t at = 0;
        while (at < xml.size()) {
            at = xml.find('<', at);
            if (at == std::string_view::npos)
                break;
            at = Tag(xml, at);
            if (!firstElementOnly && !Within())
                return {false, at};
            if (firstElementOnly && opened_ && open_.empty())
                return {Within(), at};
        }
        return {Within(), xml.size()};
    }

private:
    struct TOpen {
        std::size_t set; // where this element's children are counted
        bool rdfRoot;    // the RDF element, whose descriptions all add to the top level
    };

    static std::size_t Skip(std::string_view xml, std::size_t at, std::string_view past) {
        const std::size_t end = xml.find(past, at);
        return end == std::string_view::npos ? xml.size() : end + past.size();
    }

    bool Within() const { return nodes_ <= MaxXmpNodes && largest_ <= MaxXmpSiblings; }

    void Count(std::size_t set) {
        ++nodes_;
        largest_ = std::max(largest_, ++sets_[set]);
    }

    // One tag from its '<'; where the text after it starts.
    std::size_t Tag(std::string_view xml, std::size_t at) {
        const std::string_view rest = xml.substr(at);
        if (rest.starts_with("<!--"))
            return Skip(xml, at, "-->");
        if (rest.starts_with("<![CDATA["))
            return Skip(xml, at, "]]>");
        if (rest.starts_with("<?") || rest.starts_with("<!"))
            return Skip(xml, at, ">");
        if (rest.starts_with("</")) {
            if (!open_.empty())
                open_.pop_back();
            return Skip(xml, at, ">");
        }
        const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 1);
        if (nameEnd == std::string_view::npos)
            return xml.size();
        const std::string_view name = LocalName(xml.substr(at + 1, nameEnd - at - 1));
        std::size_t set = sets_.size();
        if (!open_.empty()) {
            if (name != "li") // array items are appended, not looked up
                Count(open_.back().set);
            else
                ++nodes_;
            if (open_.back().rdfRoot && name == "Description")
                set = 0;
        }
        if (set == sets_.size())
            sets_.push_back(0);
        opened_ = true;
        return Attributes(xml, nameEnd, TOpen{set, name == "RDF"});
    }

    // The attributes of a start tag, each a property of its element; where the tag ends.
    std::size_t Attributes(std::string_view xml, std::size_t at, TOpen element) {
        while (at < xml.size()) {
            at = xml.find_first_not_of(" \t\r\n", at);
            if (at == std::string_view::npos)
                return xml.size();
            if (xml[at] == '>') {
                open_.push_back(element);
                return at + 1;
            }
            if (xml[at] == '/')
                return at + 2;
            const std::size_t equals = xml.find('=', at);
            const std::size_t quote = xml.find_first_of("\"'", equals);
            if (quote == std::string_view::npos)
                return xml.size();
            if (!xml.substr(at, equals - at).starts_with("xmlns"))
                Count(element.set);
            const std::size_t close = xml.find(xml[quote], quote + 1);
            at = close == std::string_view::npos ? xml.size() : close + 1;
        }
        return at;
    }

    std::vector<TOpen> open_;
    std::vector<long long> sets_{0}; // set 0: the properties of the top level
    long long nodes_ = 0, largest_ = 0;
    bool opened_ = false;
};

// Packets stored as text. Every packet declares RDF's namespace; the element that declares it
// (the packet's root or its RDF element) holds all its properties. Each such element beyond the
// budget is overwritten with spaces.
bool BlankCostlyTextPackets(QByteArray& bytes) {
    static const QByteArrayView rdf("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    bool blanked = false;
    for (qsizetype at = bytes.indexOf(rdf); at >= 0; at = bytes.indexOf(rdf, at + 1)) {
        const qsizetype tag = bytes.lastIndexOf('<', at);
        if (tag < 0 || bytes.indexOf('>', tag) < at)
            continue; // not inside a tag
        const std::string_view rest(bytes.constData() + tag, std::size_t(bytes.size() - tag));
        const TXmpWeigher::TWeight weight = TXmpWeigher().Weigh(rest, true);
        if (weight.within)
            continue;
        std::memset(bytes.data() + tag, ' ', weight.end);
        blanked = true;
        at = tag + qsizetype(weight.end) - 1;
    }
    return blanked;
}

// Compressed text inflates to at most this for weighing; a packet beyond it is beyond the
// budget too (20,000 properties take well under 4 MB).
constexpr std::size_t LargestInflatedXmp = 4u << 20;

// Whether zlib data inflates to a packet within the budget.
bool CompressedWithinBudget(const char* data, std::size_t size) {
    std::string text(LargestInflatedXmp, '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(text.data());
    stream.avail_out = uInt(text.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t inflated = stream.total_out;
    inflateEnd(&stream);
    if (result == Z_BUF_ERROR && inflated == text.size())
        return false; // larger than any packet within the budget
    text.resize(inflated);
    return XmpWithinBudget(text);
}

// A PNG without its compressed XMP chunks (iTXt "XML:com.adobe.xmp" with its compression flag
// set) that are beyond the budget. Dropped whole: exiv2 inflates every compressed text chunk it
// meets, whatever its keyword, and gives up on the file's metadata when one is large.
bool DropCostlyCompressedPackets(QByteArray& png) {
    static const QByteArrayView keyword("XML:com.adobe.xmp\0\1", 19);
    QByteArray kept = png.left(8);
    bool dropped = false;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.constData() + at);
        const qsizetype length =
            qsizetype((quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]);
        if (length > png.size() - at - 12)
            break;
        const qsizetype data = at + 8;
        bool costly = false;
        if (std::memcmp(p + 4, "iTXt", 4) == 0 && length > keyword.size() &&
            QByteArrayView(png.constData() + data, keyword.size()) == keyword) {
            // After the compression method: a language tag and a translated keyword.
            qsizetype text = data + keyword.size() + 1;
            for (int field = 0; field < 2 && text < data + length; ++field)
                while (text < data + length && png[text++] != '\0') {
                }
            costly =
                !CompressedWithinBudget(png.constData() + text, std::size_t(data + length - text));
        }
        if (!costly)
            kept.append(png.constData() + at, 12 + length);
        dropped = dropped || costly;
        at += 12 + length;
    }
    if (dropped)
        png = kept + png.mid(at);
    return dropped;
}

} // namespace

bool XmpWithinBudget(std::string_view packet) {
    return TXmpWeigher().Weigh(packet, false).within;
}

QByteArray WithoutCostlyXmp(const QByteArray& bytes, bool* leftOut) {
    QByteArray kept = bytes;
    bool removed = BlankCostlyTextPackets(kept);
    if (bytes.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        removed = DropCostlyCompressedPackets(kept) || removed;
    if (leftOut)
        *leftOut = removed;
    return removed ? kept : bytes;
}

} // namespace pictomill
