/*
 * Saves a job's parameters, sheet list, part list and plan as XML text and reads them back.
 * ProjectBytes builds the text line by line, escaping every name through Esc, then encodes it as
 * GBK; SaveProject writes those bytes. For reading, LoadProject caps and reads the file and
 * LoadProjectBytes decodes it, then streams through QXmlStreamReader with a stack of open
 * elements. Each element's role comes from its parent's role and its position, not from its tag
 * name. Parameters and layouts are converted as their start tags arrive; sheet and part entries
 * wait until their list closes, then fill the list cells and the records. ReadProject runs this
 * against StagedLists, so the cells land in a TProjectRead rather than in a window.
 */
#include "project/UnitFileOpt.h"

#include "base/Dialogs.h"

#include "optimizer/NumText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

// Every size, coordinate, area and price is written through FloatText.
QString Num(double v)
{
    return QString::fromStdString(FloatText(v));
}

// One decimal place, used only for leftover rectangles; the reader's slack adds 0.1 mm to allow
// for this rounding.
QString Num1(double v)
{
    return QString::fromStdString(FixedText(v, 1));
}

QString Int(int32_t v)
{
    return QString::number(v);
}

// The four XML escapes; line breaks and tabs as character references so that
// a pasted name keeps them. Characters XML 1.0 cannot hold at all (other
// control characters, U+FFFE, U+FFFF, a lone surrogate) are left out: the
// file must always read back.
QString Esc(const std::string& utf8)
{
    // Works on UTF-16 code units, so a character outside the basic plane arrives as two surrogate
    // units and is handled in the default branch.
    const QString text = QString::fromStdString(utf8);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '&':
            out += u"&amp;"_s;
            break;
        case '<':
            out += u"&lt;"_s;
            break;
        case '>':
            out += u"&gt;"_s;
            break;
        case '"':
            out += u"&quot;"_s;
            break;
        case '\r':
            out += u"&#13;"_s;
            break;
        case '\n':
            out += u"&#10;"_s;
            break;
        case '\t':
            out += u"&#9;"_s;
            break;
        default:
            // A high surrogate followed by a low one is a valid pair and is copied whole; the
            // index then steps past the low unit so it is not examined again on its own.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            } else if (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() < 0xFFFE) {
                out += c;
            }
        }
    }
    return out;
}

// The value goes in unchanged, so it must be a number or text already passed through Esc.
QString Attr(const char* name, const QString& value)
{
    return QLatin1StringView(name) + u"=\""_s + value + u'"';
}

// An element as the reader needs it: the lists are reached by position.
struct XNode {
    QString Name;
    // Held by value so that a sheet or part entry can still be converted after the parser has
    // moved on, when its list closes.
    QXmlStreamAttributes Attrs;
    // The start tag's line, quoted in every error that Reader raises.
    qint64 Line = 0;
};

// A project nests six deep; far deeper input is no project.
constexpr int MaxDepth = 32;

// The longest attribute value, in UTF-16 units, that Reader::Text accepts; a longer one throws.
constexpr qsizetype LongestText = 1000;

// Converts the attributes of one element and throws TFileError naming the line and the element
// when a value is missing, too long, not a number or out of range. It holds a reference, so the
// XNode must outlive the Reader.
class Reader {
public:
    explicit Reader(const XNode& node) : m_node(node) {}

    // Presence only: the length limit is applied only when the value is read through Text.
    bool Has(const char* name) const { return m_node.Attrs.hasAttribute(QLatin1StringView(name)); }

    QString Text(const char* name) const
    {
        const QLatin1StringView key(name);
        if (!m_node.Attrs.hasAttribute(key))
            throw TFileError(u"第 %1 行 <%2> 缺少属性 %3"_s.arg(m_node.Line).arg(m_node.Name, key));
        // The value is still a view into the stored attributes; it is measured before any copy is
        // made.
        const QStringView value = m_node.Attrs.value(key);
        // A name of millions of characters is no name, and measuring it for
        // every label of the drawing froze the window for a minute.
        if (value.size() > LongestText)
            throw TFileError(u"第 %1 行 <%2> 的属性 %3 过长（%4 个字符，最多 %5 个）"_s.arg(
                QString::number(m_node.Line), m_node.Name, key, QString::number(value.size()),
                QString::number(LongestText)));
        return value.toString();
    }
    // Goes through Text, so the length limit also applies to names, remarks and database IDs.
    std::string Utf8(const char* name) const { return Text(name).toStdString(); }

    double Real(const char* name) const
    {
        const QString text = Text(name);
        // An empty result means the text did not convert, and this is reported with the quoted
        // text.
        const auto v = TextToFloat(text.toStdString());
        if (!v)
            throw NotANumber(name, text);
        return *v;
    }

    // A sheet or part size within the limits of a job.
    double Size(const char* name) const
    {
        const double v = Real(name);
        // SizeInRange decides; the message shows TLimits::MinSize to TLimits::MaxSize.
        if (!SizeInRange(v))
            throw OutOfRange(name, u"%1 到 %2 毫米"_s.arg(TLimits::MinSize).arg(TLimits::MaxSize));
        return v;
    }

    // Layout counts use a least of 1 and sheet and part counts use 0, so a layout with "0" cuts is
    // refused while a list entry with 0 is accepted.
    int32_t AtLeast(const char* name, int32_t least) const
    {
        const int32_t v = Integer(name);
        if (v < least)
            throw OutOfRange(name, u"不小于 %1"_s.arg(least));
        return v;
    }

    // Builds the error but leaves throwing to the caller. It reads the attribute again through
    // Text, so it may only be called for an attribute that is present.
    TFileError OutOfRange(const char* name, const QString& range) const
    {
        return TFileError(u"第 %1 行 <%2> 的属性 %3=\"%4\" 超出允许的范围（%5）"_s.arg(m_node.Line)
                              .arg(m_node.Name, QLatin1StringView(name), QuotedValue(Text(name)), range));
    }
    qint64 Line() const { return m_node.Line; }

    // Any int32 is accepted here; callers apply their own ranges.
    int32_t Integer(const char* name) const
    {
        const QString text = Text(name);
        const auto v = TextToInt(text.toStdString());
        if (!v)
            throw NotANumber(name, text);
        return *v;
    }

private:
    TFileError NotANumber(const char* name, const QString& text) const
    {
        return TFileError(u"第 %1 行 <%2> 的属性 %3=\"%4\" 不是有效的数字"_s.arg(m_node.Line)
                              .arg(m_node.Name, QLatin1StringView(name), QuotedValue(text)));
    }
    // The node is not copied; see the class note.
    const XNode& m_node;
};

// Tests whether a rectangle with length along x and width along y lies within the sheet grown by
// slack on every side. For example, on a 2440 × 1220 sheet with slack 0.1, x = -0.05 with length
// 2440.05 passes, but x = 0 with length 2440.2 fails.
bool Inside(double x, double y, double length, double width, const TD2RGene& sheet, double slack)
{
    return x >= -slack && y >= -slack && x + length <= sheet.Length + slack && y + width <= sheet.Width + slack;
}

TFileError OutsideSheet(const Reader& r, const TD2RGene& sheet)
{
    // Quotes the sheet size as the file writes it, so the message matches the text of the file.
    return TFileError(u"第 %1 行：矩形超出所在原材 %2×%3 的范围"_s.arg(r.Line()).arg(
        QString::fromStdString(FloatText(sheet.Length)), QString::fromStdString(FloatText(sheet.Width))));
}

// "1".."3" to 0..2; anything else keeps the field.
void ReadChoice(const Reader& r, const char* name, uint8_t& field)
{
    // An absent attribute, like any value other than "1" to "3", leaves the preset parameter
    // unchanged.
    if (!r.Has(name))
        return;
    const QString v = r.Text(name);
    if (v == u"1"_s)
        field = 0;
    else if (v == u"2"_s)
        field = 1;
    else if (v == u"3"_s)
        field = 2;
}

} // namespace

// The element order and the order of children inside each layout must match what LoadProjectBytes
// expects, because the reader finds the lists by position: sheets, parts, plan, and inside each
// layout the placements first and then the leftovers.
QByteArray TD2File::ProjectBytes(const TD2RRawArr& sheets, const TD2REleArr& parts, const TD2RSchame& plan,
                                 const TD2RPrm& prm, bool* ok)
{
    QString out;
    // Every line ends in CR LF.
    const auto line = [&out](const QString& text) {
        out += text;
        out += u"\r\n"_s;
    };
    // The reader decodes as UTF-8 only when this declaration names UTF-8; otherwise it decodes the
    // text as GBK.
    line(u"<?xml version=\"1.0\" encoding=\"gb2312\"?>"_s);

    QString root = u"<KAVO "_s + Attr("BladeWidth", Num(prm.Blade));
    // Stored choices 0 to 2 are written as "1" to "3". A value above 2 leaves the attribute out,
    // so ReadChoice keeps the reader's preset.
    const auto choice = [&root](const char* name, uint8_t v) {
        if (v <= 2)
            root += u' ' + Attr(name, Int(v + 1));
    };
    choice("Priority", prm.PriCut);
    choice("FirstCut", prm.FirCut);
    choice("LayStyle", prm.LayOut);
    // Trims, remnant sizes and the tolerance are written as integers, and the reader converts them
    // with Integer.
    root += u' ' + Attr("EdgL", Int(prm.EdgL)) + u' ' + Attr("EdgR", Int(prm.EdgR)) + u' ' +
            Attr("EdgT", Int(prm.EdgT)) + u' ' + Attr("EdgB", Int(prm.EdgB)) + u' ' + Attr("BinL", Int(prm.BinL)) +
            u' ' + Attr("BinW", Int(prm.BinW)) + u' ' + Attr("wucha", Int(prm.wucha));
    // The engine runs a search it does not know as the standard one.
    root += u' ' + Attr("Search", Int(prm.Search == 1 ? 1 : 0)) + u'>';
    line(root);

    line(u"<RLST>"_s);
    for (const TD2RRaw& s : sheets)
        line(u"<RW "_s + Attr("XH", Int(s.No)) + u' ' + Attr("RN", Esc(s.Name)) + u' ' + Attr("DM", Esc(s.Demo)) +
             u' ' + Attr("RL", Num(s.Length)) + u' ' + Attr("RW", Num(s.Width)) + u' ' + Attr("RC", Int(s.Count)) +
             u' ' + Attr("PRC", Num(s.Price)) + u' ' + Attr("PRI", Int(s.Prio)) + u' ' + Attr("DBID", Esc(s.DbID)) +
             u"/>"_s);
    line(u"</RLST>"_s);

    line(u"<ELST>"_s);
    for (const TD2REle& e : parts)
        line(u"<ELE "_s + Attr("XH", Int(e.No)) + u' ' + Attr("EN", Esc(e.Name)) + u' ' + Attr("DM", Esc(e.Demo)) +
             u' ' + Attr("EL", Num(e.Length)) + u' ' + Attr("EW", Num(e.Width)) + u' ' + Attr("EC", Int(e.Count)) +
             u' ' + Attr("XZ", Int(e.NoGrain)) + u"/>"_s);
    line(u"</ELST>"_s);

    // Each layout holds its placements and then its leftover rectangles, so the reader can tell
    // the two lists apart by position.
    line(u"<FYS>"_s);
    for (const TD2RGene& g : plan) {
        line(u"<FPB "_s + Attr("RI", Int(g.RawIdx)) + u' ' + Attr("RN", Esc(g.Name)) + u' ' +
             Attr("RL", Num(g.Length)) + u' ' + Attr("RW", Num(g.Width)) + u' ' + Attr("RC", Int(g.Count)) + u' ' +
             Attr("EA", Num(g.EleArea)) + u' ' + Attr("MB", Num(g.MaxBin)) + u' ' + Attr("DBID", Esc(g.DbID)) + u' ' +
             Attr("PRC", Num(g.Price)) + u'>');
        line(u"<ELS>"_s);
        for (const TRectEle& p : g.Eles)
            line(u"<EL "_s + Attr("EI", Int(p.EleIdx)) + u' ' + Attr("XH", Int(p.No)) + u' ' + Attr("EN", Esc(p.Name)) +
                 u' ' + Attr("DM", Esc(p.Demo)) + u' ' + Attr("PX", Num(p.X)) + u' ' + Attr("PY", Num(p.Y)) + u' ' +
                 Attr("EL", Num(p.Length)) + u' ' + Attr("EW", Num(p.Width)) + u"/>"_s);
        line(u"</ELS>"_s);
        line(u"<RCTLST>"_s);
        // Leftovers are rounded to a tenth of a millimetre, which is the extra 0.1 in the reader's
        // slack.
        for (const TFreeRect& r : g.Rects)
            line(u"<RCT "_s + Attr("PX", Num(r.X)) + u' ' + Attr("PY", Num(r.Y)) + u' ' + Attr("RL", Num1(r.Length)) +
                 u' ' + Attr("RW", Num1(r.Width)) + u" />"_s);
        line(u"</RCTLST>"_s);
        line(u"</FPB>"_s);
    }
    line(u"</FYS>"_s);
    line(u"</KAVO>"_s);
    // EncodeGbk reports through ok whether the whole text could be encoded.
    return EncodeGbk(out, ok);
}

void TD2File::SaveProject(const TD2RRawArr& sheets, const TD2REleArr& parts, const QString& fileName,
                          const TD2RSchame& plan, const TD2RPrm& prm)
{
    // The bytes are built and checked before the file is touched, so an encoding failure leaves an
    // existing file as it was.
    bool encoded = false;
    const QByteArray bytes = ProjectBytes(sheets, parts, plan, prm, &encoded);
    if (!encoded)
        throw TFileError(u"项目内容过多，无法写成文件 %1；原有文件保持不变"_s.arg(fileName));
    QString error;
    // SaveWhole gives its failure as message text, which is rethrown as TFileError.
    if (!SaveWhole(fileName, bytes, &error))
        throw TFileError(error);
}

namespace {

// Collects the cells into a TProjectRead instead of a window, reporting the row counts it was
// given. Messages go straight to the information box.
class StagedLists final : public TProjectLists {
public:
    StagedLists(TProjectRead& read, int sheetRows, int partRows)
        : m_read(read), m_sheetRows(sheetRows), m_partRows(partRows)
    {
    }
    int SheetRowCount() const override { return m_sheetRows; }
    int PartRowCount() const override { return m_partRows; }
    void SetSheetCell(int row, int column, const QString& text) override
    {
        m_read.SheetCells.push_back({row, column, text});
    }
    void SetPartCell(int row, int column, const QString& text) override
    {
        m_read.PartCells.push_back({row, column, text});
    }
    void ShowInfo(const QString& message) override { ::ShowInfo(message); }

private:
    TProjectRead& m_read;
    int m_sheetRows;
    int m_partRows;
};

} // namespace

TLoadResult TD2File::ReadProject(const QString& fileName, int sheetRows, int partRows, TProjectRead& read)
{
    StagedLists lists(read, sheetRows, partRows);
    // read.Prm must already hold the defaults, because attributes the file leaves out keep them.
    const TLoadResult result = LoadProject(lists, fileName, read.Plan, read.Prm, read.Parts, read.Sheets);
    // The row-count messages are shown inside LoadProject through lists; only the empty file is
    // reported here.
    if (result == TLoadResult::Empty)
        ::ShowInfo(u"文件中没有项目：%1"_s.arg(QDir::toNativeSeparators(fileName)));
    return result;
}

TLoadResult TD2File::LoadProject(TProjectLists& lists, const QString& fileName, TD2RSchame& plan, TD2RPrm& prm,
                                 TD2REleArr& parts, TD2RRawArr& sheets)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TFileError(u"无法打开文件 %1：%2"_s.arg(fileName, file.errorString()));
    // A plan of a hundred thousand placements takes some 15 MB; what is far
    // larger is no project and would only exhaust the memory.
    constexpr qint64 Largest = 64 * 1024 * 1024;
    // Checked before anything is read, so an oversized file costs no memory. A file of 64 MB plus
    // one byte is refused.
    if (file.size() > Largest)
        throw TFileError(u"文件 %1 过大（%2 MB），不是项目文件"_s.arg(fileName, QString::number(file.size() >> 20)));
    // The read itself is also capped, so a file that grew after the size check still yields at
    // most one byte beyond the limit.
    const QByteArray bytes = file.read(Largest + 1);
    if (file.error() != QFileDevice::NoError)
        throw TFileError(u"无法读取文件 %1：%2"_s.arg(fileName, file.errorString()));
    return LoadProjectBytes(lists, bytes, plan, prm, parts, sheets);
}

TLoadResult TD2File::LoadProjectBytes(TProjectLists& lists, const QByteArray& bytes, TD2RSchame& plan, TD2RPrm& prm,
                                      TD2REleArr& parts, TD2RRawArr& sheets)
{
    // Our files are GBK; a file saved as UTF-8 by another tool says so. Bytes
    // that are no text in the encoding read as U+FFFD rather than refusing the
    // whole job for one damaged remark.
    QString text;
    // The first 100 bytes are lower-cased so that a declaration in any letter case matches.
    const QByteArray head = bytes.left(100).toLower();
    if (bytes.startsWith("\xEF\xBB\xBF") || head.contains("encoding=\"utf-8\"") || head.contains("encoding='utf-8'"))
        text = QString::fromUtf8(bytes);
    else
        text = DecodeGbk(bytes);
    // A file of only whitespace changes nothing and counts as empty.
    if (text.trimmed().isEmpty())
        return TLoadResult::Empty;

    // Read as a stream, element by element, into the records: a tree of the
    // whole document took some thirty times the file's size.
    enum class Role { Root, SheetList, PartList, Plan, Sheet, Part, Layout, Placements, Rects, Other };
    // One open element: its role, its start tag, and a running count of its child elements that
    // serves both to assign roles and to check for missing lists.
    struct Level {
        Role What;
        XNode Node;       // its name, attributes and line
        int Children = 0; // elements met inside so far
    };
    // A stack of elements not yet closed; the top is the parent of the next start tag.
    std::vector<Level> open;
    // Entries wait here so that the row limit is checked for each one before any cell of its list
    // is written.
    std::vector<XNode> entries; // the sheet or part entries of the list being read
    TD2RSchame read;            // the plan, replacing the one in memory only when read whole
    bool rooted = false;
    // Set when the root is read; the root is always the first element opened, so the slack is
    // known before any placement is checked.
    double slack = 0;
    const auto node = [](const QXmlStreamReader& xml) {
        XNode n;
        n.Name = xml.name().toString();
        n.Attrs = xml.attributes();
        n.Line = xml.lineNumber();
        return n;
    };
    // For example, a root that closes with only two children passes the checks for 1 and 2 and
    // fails the check for 3, reporting the missing plan.
    const auto missing = [](const Level& level, int needed, const QString& what) {
        if (level.Children < needed)
            throw TFileError(u"第 %1 行 <%2> 缺少%3"_s.arg(QString::number(level.Node.Line), level.Node.Name, what));
    };

    QXmlStreamReader xml(text);
    while (!xml.atEnd() && !xml.hasError()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Refused before any entity it declares is expanded: a project needs
        // none, and nested entities can blow a few kilobytes up to gigabytes.
        if (token == QXmlStreamReader::DTD)
            throw TFileError(u"第 %1 行：项目文件不能含有 DOCTYPE 声明"_s.arg(xml.lineNumber()));
        if (token == QXmlStreamReader::StartElement) {
            // The depth is counted before the new element is pushed, so at most 32 levels are ever
            // open.
            if (open.size() >= size_t(MaxDepth)) {
                xml.raiseError(u"元素嵌套过深"_s);
                break;
            }
            Role role = Role::Other;
            if (open.empty()) {
                // Only the first root is read; the parser refuses a second.
                role = rooted ? Role::Other : Role::Root;
                rooted = true;
            } else {
                Level& parent = open.back();
                // The child's position among its parent's children, counted from 0 before the
                // count is increased.
                const int index = parent.Children++;
                // Tag names are never compared: the third child of the root is taken as the plan
                // whatever it is called. Children of entries, and children of any Other element,
                // stay Other.
                switch (parent.What) {
                case Role::Root:
                    role = index == 0   ? Role::SheetList
                           : index == 1 ? Role::PartList
                           : index == 2 ? Role::Plan
                                        : Role::Other;
                    break;
                case Role::SheetList:
                    role = Role::Sheet;
                    break;
                case Role::PartList:
                    role = Role::Part;
                    break;
                case Role::Plan:
                    role = Role::Layout;
                    break;
                case Role::Layout:
                    role = index == 0 ? Role::Placements : index == 1 ? Role::Rects : Role::Other;
                    break;
                default:
                    break;
                }
            }
            // The Reader below refers into this vector. Nothing is pushed again before this
            // iteration ends, so the reference stays valid.
            open.push_back({role, node(xml)});
            const Level& level = open.back();
            const Reader e(level.Node);
            switch (role) {
            case Role::Root:
                prm.Blade = e.Real("BladeWidth");
                ReadChoice(e, "Priority", prm.PriCut);
                ReadChoice(e, "FirstCut", prm.FirCut);
                ReadChoice(e, "LayStyle", prm.LayOut);
                prm.EdgL = e.Integer("EdgL");
                prm.EdgR = e.Integer("EdgR");
                prm.EdgT = e.Integer("EdgT");
                prm.EdgB = e.Integer("EdgB");
                prm.BinL = e.Integer("BinL");
                prm.BinW = e.Integer("BinW");
                prm.wucha = e.Integer("wucha");
                // The tolerance must lie between 0 and TLimits::MaxWucha. It is checked here,
                // before the slack is derived from it.
                if (prm.wucha < 0 || prm.wucha > TLimits::MaxWucha)
                    throw e.OutOfRange("wucha", u"0 到 %1 毫米"_s.arg(TLimits::MaxWucha));
                // Files written before there was a choice hold none.
                if (e.Has("Search")) {
                    const int32_t search = e.Integer("Search");
                    if (search < 0 || search > 1)
                        throw e.OutOfRange("Search", u"0 为标准搜索，1 为深度搜索"_s);
                    prm.Search = uint8_t(search);
                }
                // Trims and remnant sizes are not checked further (the engine
                // takes a negative one as 0), but no sheet is larger than this.
                if (std::abs(prm.Blade) > TLimits::MaxSize)
                    throw e.OutOfRange("BladeWidth", u"不超过 %1 毫米"_s.arg(TLimits::MaxSize));
                for (const auto& [name, value] :
                     {std::pair{"EdgL", prm.EdgL}, std::pair{"EdgR", prm.EdgR}, std::pair{"EdgT", prm.EdgT},
                      std::pair{"EdgB", prm.EdgB}, std::pair{"BinL", prm.BinL}, std::pair{"BinW", prm.BinW}})
                    if (std::abs(double(value)) > TLimits::MaxSize)
                        throw e.OutOfRange(name, u"不超过 %1 毫米"_s.arg(TLimits::MaxSize));
                // Placements may overhang the free area by the tolerance;
                // leftovers are written to a tenth of a millimetre.
                slack = prm.wucha + 0.1;
                break;
            case Role::Sheet:
                // More entries than rows: said at once, before anything of the list is read.
                if (qsizetype(entries.size()) >= lists.SheetRowCount()) {
                    lists.ShowInfo(SheetRowsMessage);
                    return TLoadResult::TooFewSheetRows;
                }
                entries.push_back(level.Node);
                break;
            case Role::Part:
                if (qsizetype(entries.size()) >= lists.PartRowCount()) {
                    lists.ShowInfo(PartRowsMessage);
                    return TLoadResult::TooFewPartRows;
                }
                entries.push_back(level.Node);
                break;
            // The layout's record is created at its start tag, so the placements and leftovers
            // that follow can append to read.back().
            case Role::Layout: {
                TD2RGene g;
                g.RawIdx = e.Integer("RI");
                g.Name = e.Utf8("RN");
                g.Price = e.Real("PRC");
                g.DbID = e.Utf8("DBID");
                g.Length = e.Size("RL");
                g.Width = e.Size("RW");
                g.Count = e.AtLeast("RC", 1);
                g.EleArea = e.Real("EA");
                g.MaxBin = e.Real("MB");
                read.push_back(std::move(g));
                break;
            }
            case Role::Other:
            case Role::SheetList:
            case Role::PartList:
            case Role::Plan:
            case Role::Placements:
            case Role::Rects:
                break;
            }
            // The entries of a layout's two lists.
            if (role == Role::Other && open.size() >= 2) {
                const Level& list = open[open.size() - 2];
                if (list.What == Role::Placements) {
                    // Placements and Rects exist only under a Layout, whose start tag already
                    // pushed a record, so read is not empty here.
                    TD2RGene& g = read.back();
                    TRectEle el;
                    el.EleIdx = e.Integer("EI");
                    el.No = e.Integer("XH");
                    el.Name = e.Utf8("EN");
                    el.Demo = e.Utf8("DM");
                    el.X = e.Real("PX");
                    el.Y = e.Real("PY");
                    el.Length = e.Size("EL");
                    el.Width = e.Size("EW");
                    // Checked against the layout's own length and width, which were read and
                    // range-checked at its start tag.
                    if (!Inside(el.X, el.Y, el.Length, el.Width, g, slack))
                        throw OutsideSheet(e, g);
                    g.Eles.push_back(std::move(el));
                } else if (list.What == Role::Rects) {
                    TD2RGene& g = read.back();
                    TFreeRect rc;
                    rc.X = e.Real("PX");
                    rc.Y = e.Real("PY");
                    rc.Length = e.Real("RL");
                    rc.Width = e.Real("RW");
                    // Negative sizes throw; the element named is RL when both are negative.
                    if (rc.Length < 0 || rc.Width < 0)
                        throw e.OutOfRange(rc.Length < 0 ? "RL" : "RW", u"不小于 0"_s);
                    // A leftover cleared when its layout moved to a smaller
                    // sheet has no size and may lie beyond the new edge.
                    if (rc.Length > 0 && rc.Width > 0 && !Inside(rc.X, rc.Y, rc.Length, rc.Width, g, slack))
                        throw OutsideSheet(e, g);
                    g.Rects.push_back(rc);
                }
            }
            // A start tag is fully handled above; only end tags go further.
            continue;
        }
        // Text, comments and processing instructions carry nothing for a project.
        if (token != QXmlStreamReader::EndElement || open.empty())
            continue;
        // Moved out before popping, because the level is read after it leaves the stack.
        const Level level = std::move(open.back());
        open.pop_back();
        switch (level.What) {
        case Role::Root:
            missing(level, 1, u"原材列表"_s);
            missing(level, 2, u"切割尺寸列表"_s);
            missing(level, 3, u"切割方案"_s);
            break;
        case Role::SheetList:
            // Each row's cells are set before that row's values are converted. A bad value
            // therefore throws after its own cells and those of earlier rows are already filled,
            // and column 0 is never written.
            for (size_t i = 0; i < entries.size(); ++i) {
                const Reader e(entries[i]);
                const int row = int(i);
                // Only the exact text "1" marks a preferred sheet; any other value is normal.
                const bool preferred = e.Text("PRI") == u"1"_s;
                lists.SetSheetCell(row, 1, preferred ? u"优先"_s : u"普通"_s);
                lists.SetSheetCell(row, 2, e.Text("RN"));
                lists.SetSheetCell(row, 3, e.Text("DM"));
                lists.SetSheetCell(row, 4, e.Text("RL"));
                lists.SetSheetCell(row, 5, e.Text("RW"));
                lists.SetSheetCell(row, 6, e.Text("PRC"));
                lists.SetSheetCell(row, 7, e.Text("RC"));
                lists.SetSheetCell(row, 8, e.Text("DBID"));
                TD2RRaw s;
                // Sheets are numbered again from their row, and the file's XH is not read.
                s.No = row + 1;
                s.Name = e.Utf8("RN");
                s.Demo = e.Utf8("DM");
                s.Length = e.Size("RL");
                s.Width = e.Size("RW");
                // An omitted count, or a value that is not a number, throws here, after the row's
                // cells have been set from the raw text.
                s.Count = e.AtLeast("RC", 0);
                s.Price = e.Real("PRC");
                s.DbID = e.Utf8("DBID");
                s.Prio = preferred ? 1 : 0;
                sheets.push_back(std::move(s));
            }
            entries.clear();
            break;
        case Role::PartList:
            for (size_t i = 0; i < entries.size(); ++i) {
                const Reader e(entries[i]);
                const int row = int(i);
                lists.SetPartCell(row, 1, e.Text("EN"));
                lists.SetPartCell(row, 2, e.Text("DM"));
                lists.SetPartCell(row, 3, e.Text("EL"));
                lists.SetPartCell(row, 4, e.Text("EW"));
                lists.SetPartCell(row, 5, e.Text("EC"));
                lists.SetPartCell(row, 6, e.Text("XZ"));
                TD2REle p;
                p.No = row + 1;
                p.Name = e.Utf8("EN");
                p.Demo = e.Utf8("DM");
                p.Length = e.Size("EL");
                p.Width = e.Size("EW");
                p.Count = e.AtLeast("EC", 0);
                // XZ is taken as any integer, without a range.
                p.NoGrain = e.Integer("XZ");
                parts.push_back(std::move(p));
            }
            entries.clear();
            break;
        case Role::Layout: {
            missing(level, 1, u"零件列表"_s);
            missing(level, 2, u"余料列表"_s);
            // The part area is that of the parts placed: with a tolerance
            // they may overlap, so it is bound by their sum, not by the sheet.
            const TD2RGene& g = read.back();
            double partArea = 0;
            for (const TRectEle& el : g.Eles)
                partArea += el.Length * el.Width;
            // For example, two parts of 100 × 50 give a sum of 10000, so EA may be as large as
            // about 10001; the relative and absolute margins absorb rounding in the written areas.
            if (g.EleArea < 0 || g.EleArea > partArea * (1 + 1e-9) + 1)
                throw Reader(level.Node).OutOfRange("EA", u"0 到所放零件面积之和"_s);
            break;
        }
        default:
            break;
        }
    }
    // A document that ends before any element has no root: nothing to read.
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !rooted)
        return TLoadResult::Empty;
    if (xml.hasError())
        throw TFileError(u"文件不是有效的 XML（第 %1 行第 %2 列）：%3"_s.arg(
            QString::number(xml.lineNumber()), QString::number(xml.columnNumber()), xml.errorString()));
    if (!rooted)
        return TLoadResult::Empty;
    // This is the only point at which the caller's plan changes. Any throw or early return above
    // leaves it as it was.
    plan = std::move(read);
    return TLoadResult::Loaded;
}
