// `kavo labels` run as a user runs it, on a copy of the program database:
// the labels of a planned job from each source, their pages and texts as
// poppler reads them, codes as zbar reads them, one line and status 2 for
// what it refuses.

#include "common/KavoProcess.h"
#include "common/QtPrinters.h"
#include "common/TestHome.h"
#include "labels/LabelTools.h"

#include "data/UnitData.h"
#include "labels/LabelTemplate.h"
#include "optimizer/D2Records.h"
#include "project/UnitFileOpt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
};

TRun Kavo(const QStringList& args)
{
    const TKavoRun r = RunKavo(args);
    return {r.Status, QString::fromUtf8(r.Out), QString::fromUtf8(r.Err)};
}

class KavoLabels : public ::testing::Test {
protected:
    void SetUp() override
    {
        TD2RPrm prm;
        prm.Blade = 3;
        const TD2RRawArr sheets = {{1, "白玻", "-1", "", 40, 2440, 1830, 20, 0}};
        const TD2REleArr parts = {{1, "门", "", 396, 716, 6, 1}, {2, "窗", "", 1200, 800, 3, 0}};
        ASSERT_TRUE(LabelTools::Write(Path(u"in.FBL"_s), TD2File::ProjectBytes(sheets, parts, {}, prm)));
        ASSERT_EQ(Kavo({u"optimize"_s, Path(u"in.FBL"_s), u"-o"_s, Path(u"job.FBL"_s), u"--seed"_s, u"3"_s}).Status, 0);
        const TRun summary = Kavo({u"summary"_s, Path(u"job.FBL"_s), u"--json"_s});
        m_summary = QJsonDocument::fromJson(summary.Out.toUtf8()).object();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // The pieces of the plan: per layout the sheets cut times its pieces.
    int PlanPieces() const
    {
        int pieces = 0;
        const QJsonArray layouts = m_summary[u"eleCuts"_s].toArray();
        for (qsizetype i = 0; i < layouts.size(); ++i) {
            int perSheet = 0;
            for (const QJsonValue cut : layouts[i].toArray())
                perSheet += cut[u"count"_s].toInt();
            pieces += perSheet * m_layoutCounts.value(i, 1);
        }
        return pieces;
    }
    QTemporaryDir m_dir;
    TTestHome m_home;
    QJsonObject m_summary;
    QList<int> m_layoutCounts;
};

} // namespace

// Each source gives a label per piece, 24 to a page of the first template.
TEST_F(KavoLabels, EverySourceGivesALabelPerPiece)
{
    TD2RSchame plan;
    TD2RPrm prm;
    TD2REleArr parts;
    TD2RRawArr sheets;
    TRecordOnlyLists lists;
    ASSERT_NE(TD2File::LoadProject(lists, Path(u"job.FBL"_s), plan, prm, parts, sheets), TLoadResult::Empty);
    for (const TD2RGene& g : plan)
        m_layoutCounts.append(g.Count);
    int remnants = 0;
    for (const QJsonValue bin : m_summary[u"bins"_s].toArray())
        remnants += bin[u"count"_s].toInt();
    const struct {
        QString Source;
        int Labels;
        QString Word; // a text of the first label
    } cases[] = {
        {u"layouts"_s, PlanPieces(), u"名称："_s}, {u"parts"_s, 9, u"门"_s}, {u"remnants"_s, remnants, u"白玻"_s}};
    for (const auto& c : cases) {
        ASSERT_GT(c.Labels, 0) << c.Source.toStdString();
        const QString pdf = Path(c.Source + u".pdf"_s);
        const TRun r = Kavo({u"labels"_s, Path(u"job.FBL"_s), u"--source"_s, c.Source, u"-o"_s, pdf});
        ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << r.Err.toStdString();
        const int pages = (c.Labels + 23) / 24;
        EXPECT_EQ(r.Out, u"%1 labels on %2 pages\n"_s.arg(c.Labels).arg(pages));
        EXPECT_EQ(LabelTools::PdfPages(pdf), pages) << c.Source.toStdString();
        const QString text = LabelTools::PdfText(pdf, 1);
        EXPECT_TRUE(text.contains(c.Word)) << c.Source.toStdString() << text.toStdString();
        EXPECT_EQ(text.count(u"名称："_s), std::min(c.Labels, 24)) << c.Source.toStdString();
    }
}

// A template of the user's with codes of the plan's fields: what zbar reads
// from the page is the part's name and where it was cut.
TEST_F(KavoLabels, CodesCarryTheFieldsOfEachLabel)
{
    {
        TsysData data;
        TLabelLayout layout;
        layout.PaperW = u"100"_s;
        layout.PaperH = u"60"_s;
        layout.Rows = 1;
        layout.Cols = 1;
        layout.MarLeft = layout.MarTop = layout.SpCol = layout.SpRow = u"0"_s;
        TLabelTemplates::Save(u"5"_s, layout,
                              {{LabelKind::QrCode, 10, 10, 110, 110, u"字段1"_s, 9},
                               {LabelKind::Code128, 120, 10, 360, 90, u"字段7"_s, 9},
                               {LabelKind::Field, 120, 120, 200, 140, u"字段6"_s, 9}});
    }
    const QString pdf = Path(u"codes.pdf"_s);
    const TRun r = Kavo({u"labels"_s, Path(u"job.FBL"_s), u"--template"_s, u"自定义模板一"_s, u"-o"_s, pdf});
    ASSERT_EQ(r.Status, 0) << r.Err.toStdString();
    // One label a page; the first of the plan is on the first page.
    const QJsonObject first = m_summary[u"eleCuts"_s].toArray().first().toArray().first().toObject();
    const QStringList read = LabelTools::Decoded(LabelTools::PdfPicture(pdf, 1, 200));
    EXPECT_EQ(read,
              (QStringList{u"CODE-128:%1"_s.arg(first[u"no"_s].toInt()), u"QR-Code:"_s + first[u"name"_s].toString()}));
    EXPECT_TRUE(LabelTools::PdfText(pdf, 1).contains(u"白玻"_s)); // the sheet's name, field 6

    // A code that cannot carry its text: refused before anything is written.
    {
        TsysData data;
        auto t = TLabelTemplates::Load(u"5"_s);
        t->Objects[1].Content = u"字段1"_s; // the part's Chinese name in Code 128
        TLabelTemplates::Save(u"5"_s, t->Layout, t->Objects);
    }
    const TRun refused =
        Kavo({u"labels"_s, Path(u"job.FBL"_s), u"--template"_s, u"自定义模板一"_s, u"-o"_s, Path(u"no.pdf"_s)});
    EXPECT_EQ(refused.Status, 2);
    EXPECT_EQ(refused.Err.count(u'\n'), 1) << refused.Err.toStdString();
    EXPECT_TRUE(refused.Err.contains(u"Code 128"_s)) << refused.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Path(u"no.pdf"_s)));
}

TEST_F(KavoLabels, BadInputGivesOneLineAndStatus2)
{
    ASSERT_TRUE(QFile::copy(Path(u"in.FBL"_s), Path(u"bare.FBL"_s)));
    const QString job = Path(u"job.FBL"_s);
    const QString out = Path(u"x.pdf"_s);
    const QList<QStringList> cases = {
        {u"labels"_s, job},
        {u"labels"_s, job, u"-o"_s, Path(u"x.xls"_s)},
        {u"labels"_s, job, u"-o"_s, out, u"--template"_s, u"没有的模板"_s},
        {u"labels"_s, job, u"-o"_s, out, u"--source"_s, u"sheets"_s},
        {u"labels"_s, job, u"-o"_s, out, u"--template"_s},
        {u"labels"_s, Path(u"bare.FBL"_s), u"-o"_s, out},       // no plan
        {u"labels"_s, Path(u"none.FBL"_s), u"-o"_s, out},       // no file
        {u"labels"_s, job, Path(u"other.FBL"_s), u"-o"_s, out}, // two inputs
    };
    for (const QStringList& args : cases) {
        const TRun r = Kavo(args);
        EXPECT_EQ(r.Status, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.Err.count(u'\n'), 1) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.startsWith(u"kavo: "_s)) << r.Err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}
