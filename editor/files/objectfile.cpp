// Object files: the selection turned into an object, its words, and reading them back.
#include "editor/files/objectfile.h"

#include <utility>

#include "editor/core/editor.h"

namespace zx {

namespace {

void putWord(std::vector<uint8_t>& out, int v) {
    const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

int16_t relative(int v, int reference) { return static_cast<int16_t>(v - reference); }

}  // namespace

Object objectFromSelection(const Drawing& d, const BoxSelection& box, int rx, int ry) {
    Object o;
    for (int i : box.lines) {
        const DrawingLine l = d.line(i);
        o.lines.push_back({relative(l.x1, rx), relative(l.y1, ry), relative(l.x2, rx), relative(l.y2, ry),
                           l.orientation});
    }
    for (int i : box.symbols) {
        const SymbolPlacement s = d.symbol(i);
        o.placements.push_back({relative(s.x, rx), relative(s.y, ry), s.symbol, s.orientation, s.scale});
    }
    for (int i : box.labels) {
        const Label l = d.label(i);
        o.labels.push_back({relative(l.x, rx), relative(l.y, ry), l.scale, d.labelText(i)});
    }
    return o;
}

std::vector<uint8_t> encodeObject(const Object& o) {
    std::vector<uint8_t> out;
    putWord(out, static_cast<int>(o.lines.size()));
    for (const ObjectLine& l : o.lines) {
        for (int v : {l.x1, l.y1, l.x2, l.y2, l.orientation}) putWord(out, v);
    }
    putWord(out, static_cast<int>(o.placements.size()));
    for (const ObjectPlacement& p : o.placements) {
        for (int v : {p.x, p.y, p.symbol, p.orientation, p.scale}) putWord(out, v);
    }
    putWord(out, static_cast<int>(o.labels.size()));
    for (const ObjectLabel& l : o.labels) {
        for (int v : {static_cast<int>(l.x), static_cast<int>(l.y), static_cast<int>(l.scale),
                      static_cast<int>(l.text.size())})
            putWord(out, v);
        for (char c : l.text) putWord(out, static_cast<unsigned char>(c));
    }
    return out;
}

bool writeObjectFile(const std::string& path, const Object& object) {
    const std::vector<uint8_t> bytes = encodeObject(object);
    return plat::writeFileAtomically(path, bytes.data(), bytes.size());
}

bool ObjectReader::open(const std::string& path) {
    // Only an ordinary file: a pipe or a device could block or read without end.
    return plat::fileExists(path) && file_.open(path);
}

bool ObjectReader::readLine(ObjectLine& l) {
    return file_.readWord(l.x1) && file_.readWord(l.y1) && file_.readWord(l.x2) && file_.readWord(l.y2) &&
           file_.readWord(l.orientation);
}

bool ObjectReader::readPlacement(ObjectPlacement& p) {
    return file_.readWord(p.x) && file_.readWord(p.y) && file_.readWord(p.symbol) &&
           file_.readWord(p.orientation) && file_.readWord(p.scale);
}

bool ObjectReader::readLabelHead(ObjectLabelHead& h) {
    return file_.readWord(h.x) && file_.readWord(h.y) && file_.readWord(h.scale) && file_.readWord(h.length);
}

bool ObjectReader::readText(int length, std::string& text) {
    text.clear();
    if (!plausibleCount(length, kMaxObjectLabelLength)) return false;
    for (int k = 0; k < length; ++k) {
        int16_t w = 0;
        if (!file_.readWord(w)) return false;
        text.push_back(static_cast<char>(static_cast<uint16_t>(w) & 0xff));
    }
    return true;
}

bool readObjectFile(const std::string& path, Object& out) {
    ObjectReader r;
    if (!r.open(path)) return false;
    Object o;
    int16_t n = 0;
    bool ok = r.readCount(n) && plausibleCount(n, kMaxObjectLines);
    for (int i = 0; ok && i < n; ++i) {
        ObjectLine l;
        ok = r.readLine(l);
        if (ok) o.lines.push_back(l);
    }
    ok = ok && r.readCount(n) && plausibleCount(n, kMaxObjectPlacements);
    for (int i = 0; ok && i < n; ++i) {
        ObjectPlacement p;
        ok = r.readPlacement(p);
        if (ok) o.placements.push_back(p);
    }
    ok = ok && r.readCount(n) && plausibleCount(n, kMaxObjectLabels);
    for (int i = 0; ok && i < n; ++i) {
        ObjectLabelHead h;
        ObjectLabel l;
        ok = r.readLabelHead(h) && r.readText(h.length, l.text);
        l.x = h.x;
        l.y = h.y;
        l.scale = h.scale;
        if (ok) o.labels.push_back(l);
    }
    r.close();
    if (!ok) return false;
    out = std::move(o);
    return true;
}

}  // namespace zx
