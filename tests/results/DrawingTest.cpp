// The result lists and the drawings, checked on the pixels and texts they produce.

#include "base/D2Config.h"
#include "optimizer/CutSequence.h"
#include "results/UnitD2RectDisp.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

TD2RGene Layout(double length, double width)
{
    TD2RGene g;
    g.Name = "白玻";
    g.DbID = "-1";
    g.Length = length;
    g.Width = width;
    g.Count = 2;
    return g;
}

QStringList RowTexts(const QTreeWidget& tree, int row)
{
    QStringList texts;
    for (int c = 0; c < tree.columnCount(); ++c)
        texts << tree.topLevelItem(row)->text(c);
    return texts;
}

bool RowIsWhite(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != Qt::white)
            return false;
    return true;
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// Pixels that are not white: text is drawn smoothed, so not all of it is black.
int Inked(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) != Qt::white;
    return n;
}

// The run parameters that matter to the drawing: the least remnant sizes.
TD2RPrm Bins(int binW, int binL)
{
    TD2RPrm prm;
    prm.BinW = binW;
    prm.BinL = binL;
    return prm;
}

// Reddish pixels: the cut lines and their numbers, nothing else is drawn red.
int Red(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 120 && c.red() > c.green() + 60 && c.red() > c.blue() + 60;
        }
    return n;
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT
private slots:
    void resultListShowsTotalsAndThePriceWhenAsked()
    {
        TD2Rslt r;
        r.EleArea = 12345678;
        r.RawArea = 22326000;
        r.Uti = 0.55296;
        r.RawCount = 5;
        r.Price = 781.449;
        r.UseRaws = {{"白玻", "2440×1830", 5}, {"超白", "3300×2440", 1}};
        QTreeWidget tree;
        tree.setColumnCount(6);
        TD2Result::FillResult(&tree, r, true);
        QCOMPARE(tree.topLevelItemCount(), 5);
        QCOMPARE(RowTexts(tree, 0), (QStringList{u"成品面积："_s, u"12.3㎡"_s, u"原材面积："_s, u"22.3㎡"_s,
                                                 u"净出材率："_s, u"55.3%"_s}));
        QCOMPARE(RowTexts(tree, 1),
                 (QStringList{u"原材用量："_s, u"5 张"_s, u""_s, u""_s, u"价格合计："_s, u"781.4"_s}));
        QCOMPARE(RowTexts(tree, 2), (QStringList{u"原材名称"_s, u"原材尺寸"_s, u"切割张数"_s, u""_s, u""_s, u""_s}));
        QCOMPARE(RowTexts(tree, 3), (QStringList{u"1# 白玻"_s, u"2440×1830"_s, u"5"_s, u""_s, u""_s, u""_s}));
        QCOMPARE(tree.topLevelItem(4)->text(0), u"2# 超白"_s);
        TD2Result::FillResult(&tree, r, false);
        QCOMPARE(RowTexts(tree, 1), (QStringList{u"原材用量："_s, u"5 张"_s, u""_s, u""_s, u""_s, u""_s}));
    }

    void remnantAndUncutLists()
    {
        TD2Rslt r;
        r.Bins = {{"17", "白玻", 1200, 612.5, 2}};
        r.NoCuts = {{3, "门", 800.5, 300, 4}};
        QTreeWidget bins, uncut;
        bins.setColumnCount(5);
        uncut.setColumnCount(4);
        bins.addTopLevelItem(new QTreeWidgetItem(QStringList{u"old"_s}));
        TD2Result::FillBin(&bins, r);
        TD2Result::FillNoCut(&uncut, r);
        QCOMPARE(bins.topLevelItemCount(), 1);
        QCOMPARE(RowTexts(bins, 0), (QStringList{u"白玻"_s, u"1200"_s, u"612.5"_s, u"2"_s, u"17"_s}));
        QCOMPARE(RowTexts(uncut, 0), (QStringList{u"门"_s, u"800.5"_s, u"300"_s, u"4"_s}));
    }

    void thumbnailSpansTheWidthAtTheBottom()
    {
        TD2RGene g = Layout(2440, 1830);
        g.Eles = {{0, 7, "big", "", 0, 0, 1200, 900}, {1, 8, "tiny", "", 1300, 0, 120, 80}};
        const QImage thumb = TD2Result::Thumbnail(g);
        QCOMPARE(thumb.size(), QSize(128, 128));
        // 1830 / (2440 / 128) = 96 rows, so the sheet starts at row 32.
        for (int y = 0; y < 32; ++y)
            QVERIFY2(RowIsWhite(thumb, y), qPrintable(u"row %1"_s.arg(y)));
        QCOMPARE(thumb.pixelColor(64, 32), QColor(Qt::black));
        QCOMPARE(thumb.pixelColor(0, 127), QColor(Qt::black));
        // The big part's number is written inside it; the tiny part (6 x 4 pixels) gets none.
        QVERIFY(Inked(thumb, QRect(1, 33, 60, 45)) > 0);
        QCOMPARE(Inked(thumb, QRect(69, 33, 4, 2)), 0);
        // A sheet taller than long loses its top: every row is part of the sheet.
        const QImage tall = TD2Result::Thumbnail(Layout(1000, 2000));
        QCOMPARE(tall.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(tall.pixelColor(64, 127), QColor(Qt::black));
        QCOMPARE(QString::fromStdString(TD2Result::ThumbnailCaption(1,
                                                                    [] {
                                                                        TD2RGene h = Layout(1000, 1000);
                                                                        h.EleArea = 875000;
                                                                        return h;
                                                                    }())),
                 u"图[2]87.5%"_s);
    }

    void drawingIsToScaleAndReturnsTheSheetBottom()
    {
        TD2RGene g = Layout(2000, 1000);
        g.Eles = {{0, 1, "门", "", 0, 0, 800, 500}};
        g.Rects = {{800, 0, 1200, 1000}, {0, 500, 800, 500}, {0, 0, 0, 0}};
        g.EleArea = 800 * 500;
        TD2Rslt summary;
        summary.EleCuts = {{{1, "门", 800, 500, 1}}};
        const double scale = 2000.0 / 490; // a 500 pixel picture
        for (int bin : {0, 1}) {
            QImage image(500, 400, QImage::Format_RGB32);
            image.fill(Qt::white);
            TShowSet sw;
            sw.ShowBin = bin;
            int bottom;
            {
                QPainter p(&image);
                bottom = TD2Result::DrawLayout(0, 1, sw, Bins(100, 100), scale, summary, p, g, 3, 1);
            }
            // Header and parts line above the sheet; the sheet 1000 mm high.
            const int sheetTop = bottom - int(1000 / scale);
            QVERIFY(sheetTop > 3 + 10);
            QCOMPARE(image.pixelColor(3, sheetTop), QColor(Qt::black));
            QCOMPARE(image.pixelColor(3 + int(2000 / scale) - 1, bottom - 1), QColor(Qt::black));
            // Leftovers hatched in green only when asked.
            const QRect leftover(3 + int(900 / scale), sheetTop + 5, 100, 100);
            const int green = CountColour(image, leftover, QColor(0, 128, 0));
            QVERIFY2(bin ? green > 200 : green == 0, qPrintable(QString::number(green)));
        }
    }

    void switchesDecideWhatIsWritten()
    {
        TD2RGene g = Layout(2000, 1000);
        g.Eles = {{0, 1, "门", "左", 0, 0, 800, 500}};
        // A remnant of exactly 300 x 300 gets no sizes; a larger one does.
        g.Rects = {{1000, 0, 300, 300}, {1000, 500, 900, 450}};
        const double scale = 2000.0 / 490;
        const auto draw = [&](const TShowSet& sw, int binL, int binW) {
            QImage image(500, 400, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            const int bottom = TD2Result::DrawLayout(0, 1, sw, Bins(binW, binL), scale, TD2Rslt{}, p, g, 3, 1);
            p.end();
            return std::make_pair(image, bottom - int(1000 / scale));
        };
        // Dark pixels strictly inside a rectangle of the sheet: its texts.
        const auto written = [&](const QImage& image, int top, double x, double y, double l, double w) {
            const QRect r(3 + int(x / scale) + 2, top + int(y / scale) + 2, int(l / scale) - 4, int(w / scale) - 4);
            int n = 0;
            for (int py = r.top(); py <= r.bottom(); ++py)
                for (int px = r.left(); px <= r.right(); ++px) {
                    const QColor c = image.pixelColor(px, py);
                    n += c != Qt::white && c != QColor(0, 128, 0) && c.lightness() < 200;
                }
            return n;
        };
        TShowSet off{0, 0, 0, 0, 0};
        const auto [bare, bareTop] = draw(off, 300, 300);
        QCOMPARE(written(bare, bareTop, 0, 0, 800, 500), 0);
        QCOMPARE(Inked(bare, QRect(3 + int(1000 / scale) + 2, bareTop + 2, 40, 40)), 0); // no hatch
        const auto [all, allTop] = draw(TShowSet{1, 1, 1, 1, 1}, 300, 300);
        QVERIFY(written(all, allTop, 0, 0, 800, 500) > 0);
        QCOMPARE(written(all, allTop, 1000, 0, 300, 300), 0);
        QVERIFY(written(all, allTop, 1000, 500, 900, 450) > 0);
    }

    // Sizes are written larger as the drawing is zoomed, and never in type
    // too small to read where the part has room for it.
    void sizeTextsGrowWithTheZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("least"); // the least height of the size text in pixels
        QTest::addColumn<int>("most");
        QTest::newRow("the starting picture") << 1.0 << 5 << 10;
        QTest::newRow("zoomed in four times") << 1.2 * 1.2 * 1.2 * 1.2 << 5 << 14;
        QTest::newRow("a large picture") << 4.0 << 11 << 22;
    }
    void sizeTextsGrowWithTheZoom()
    {
        QFETCH(double, zoom);
        QFETCH(int, least);
        QFETCH(int, most);
        TD2RGene g = Layout(2000, 1000);
        g.Eles = {{0, 1, "门", "", 0, 0, 1600, 800}};
        const int width = int(490 * zoom) + 10;
        const double scale = 2000.0 / (width - 10);
        QImage image(width, int(1000 / scale) + 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        int bottom;
        {
            QPainter p(&image);
            bottom = TD2Result::DrawLayout(0, 1, TShowSet{0, 0, 0, 1, 0}, Bins(100, 100), scale, TD2Rslt{}, p, g, 3, 1,
                                           zoom);
        }
        // The length is written centred under the part's top edge: the rows it inks.
        const int top = bottom - int(1000 / scale);
        const int centre = 3 + int(800 / scale);
        int first = -1, last = -1;
        for (int y = top + 2; y < top + int(800 / scale) / 2; ++y)
            for (int x = centre - 40; x < centre + 40; ++x)
                if (image.pixelColor(x, y).lightness() < 160) {
                    first = first < 0 ? y : first;
                    last = y;
                }
        const int height = last - first + 1;
        QVERIFY2(first > 0 && height >= least && height <= most, qPrintable(QString::number(height)));
    }

    // A plan read from a hostile file may hold rectangles of billions of
    // pixels: drawing them costs no more than drawing the picture.
    void hugeRectanglesAreDrawnQuickly()
    {
        TD2RGene g = Layout(100000, 100000);
        g.Eles = {{0, 1, "门", "", 0, 0, 100000, 50000}};
        g.Rects = {{0, 0, 100000, 100000}};
        QElapsedTimer clock;
        clock.start();
        QImage image(500, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            TD2Result::DrawLayout(0, 1, TShowSet{}, Bins(100, 100), 0.0001, TD2Rslt{}, p, g, 3, 1);
        }
        const QImage thin = TD2Result::Thumbnail(Layout(0.1, 100000));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(thin.size(), QSize(128, 128));
        QVERIFY(Inked(image, QRect(0, 400, 500, 100)) > 1000); // hatched to the picture's edge
    }

    // The picture the window, the report and printing share: as wide as asked,
    // the sheet across it less 10 pixels, as high as the drawing and the
    // bottom trim.
    void theLayoutPictureFitsItsWidth()
    {
        TD2RGene g = Layout(2440, 1830);
        g.Eles = {{0, 1, "门", "", 0, 0, 800, 600}};
        TD2RPrm prm;
        double scale = 0;
        const QImage picture = TD2Result::LayoutPicture(0, g, TD2Rslt{}, TShowSet{}, prm, 600, 3, &scale);
        QCOMPARE(picture.width(), 600);
        QCOMPARE(scale, 2440.0 / 590);
        QVERIFY(picture.height() > int(1830 / scale));
        QVERIFY(picture.height() < int(1830 / scale) + 100);
        prm.EdgB = 200;
        const QImage trimmed = TD2Result::LayoutPicture(0, g, TD2Rslt{}, TShowSet{}, prm, 600, 3);
        QCOMPARE(trimmed.height(), picture.height() + int(200 / scale));
        QVERIFY(TD2Result::LayoutPicture(0, Layout(0, 0), TD2Rslt{}, TShowSet{}, prm, 600, 3).isNull());
    }

    // A hand-made file may stack a part a hundred thousand times on one spot:
    // the picture is drawn in well under a second, not ten.
    void aPartStackedManyTimesIsDrawnOnce()
    {
        TD2RGene g = Layout(2440, 1830);
        g.Eles.assign(100000, TRectEle{0, 1, "门", "左", 10, 10, 800, 600});
        QElapsedTimer clock;
        clock.start();
        const QImage picture = TD2Result::LayoutPicture(0, g, TD2Rslt{}, TShowSet{}, TD2RPrm{}, 1200, 3);
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(picture.width(), 1200);
    }

    // The cut numbers: drawn on the cut lines when switched on, nowhere when
    // off, and not at all for a layout whose cuts cannot be derived.
    void cutNumbersFollowTheSwitch_data()
    {
        QTest::addColumn<bool>("overlap");
        QTest::addColumn<int>("on");
        QTest::newRow("cuttable, off") << false << 0;
        QTest::newRow("cuttable, on") << false << 1;
        QTest::newRow("overlapping, on") << true << 1;
    }
    void cutNumbersFollowTheSwitch()
    {
        QFETCH(bool, overlap);
        QFETCH(int, on);
        TD2RGene g = Layout(2000, 1000);
        g.Eles = {{0, 1, "门", "", 20, 0, 800, 500}, {1, 2, "窗", "", overlap ? 818.0 : 824.0, 0, 800, 500}};
        TD2RPrm prm;
        prm.Blade = 4;
        prm.wucha = 3;
        prm.EdgL = 20; // a trim cut in the margin, away from the parts
        const TD2CutSequence seq = DeriveCutSequence(g, prm);
        QCOMPARE(seq.Derived, !overlap);
        TShowSet sw;
        sw.ShowCut = on;
        const double scale = 2000.0 / 490;
        QImage image(500, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        int bottom;
        {
            QPainter p(&image);
            bottom = TD2Result::DrawLayout(0, 1, sw, prm, scale, TD2Rslt{}, p, g, 3, 1);
        }
        const int top = bottom - int(1000 / scale);
        const QRect sheet(0, top - 2, 500, bottom - top + 4);
        if (on == 0 || overlap) {
            QCOMPARE(Red(image, sheet), 0);
            return;
        }
        // Every cut's number sits on its line, near the end the line starts
        // from; a trim's in its middle.
        for (const TD2Cut& c : seq.Cuts) {
            const double mid = c.At + prm.Blade / 2;
            const int along = c.Level == 0 ? int((c.From + c.To) / 2 / scale) : int(c.From / scale) + 8;
            const QPoint at =
                c.AlongX ? QPoint(3 + along, top + int(mid / scale)) : QPoint(3 + int(mid / scale), top + along);
            QVERIFY2(Red(image, QRect(at - QPoint(6, 6), QSize(13, 13))) > 10,
                     qPrintable(QString::number(c.At) + (c.AlongX ? u" along x"_s : u" along y"_s)));
        }
        // The middle of a part is left to its label.
        QCOMPARE(Red(image, QRect(3 + int(300 / scale), top + int(200 / scale), 20, 20)), 0);
    }

    // The header's first line ends with the number and the length of the cuts,
    // or says that they cannot be derived.
    void theHeaderCountsTheCuts_data()
    {
        QTest::addColumn<double>("secondX");
        QTest::addColumn<QString>("cuts");
        // Each part's end across the sheet, then each part's side in its strip.
        QTest::newRow("cuttable") << 804.0 << u"切割次数：4   切割总长：3.60米"_s;
        QTest::newRow("overlapping") << 798.0 << u"无法推出切割顺序"_s;
    }
    void theHeaderCountsTheCuts()
    {
        QFETCH(double, secondX);
        QFETCH(QString, cuts);
        TD2RGene g = Layout(2000, 1000);
        g.Eles = {{0, 1, "门", "", 0, 0, 800, 500}, {1, 2, "窗", "", secondX, 0, 800, 500}};
        g.EleArea = 2 * 800 * 500;
        TD2RPrm prm;
        prm.Blade = 4;
        prm.wucha = 3;
        QCOMPARE(QString::fromStdString(TD2Result::CutsText(g, prm)), cuts);
        const double scale = 2000.0 / 490;
        QImage drawn(500, 400, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter p(&drawn);
            TD2Result::DrawLayout(0, 1, TShowSet{}, prm, scale, TD2Rslt{}, p, g, 3, 1);
        }
        // The same line written by hand where the header starts.
        QImage expected(500, 400, QImage::Format_RGB32);
        expected.fill(Qt::white);
        int lineHeight;
        {
            QPainter p(&expected);
            QFont font = QGuiApplication::font();
            font.setPointSizeF(8);
            p.setFont(font);
            p.setPen(Qt::black);
            lineHeight = p.fontMetrics().height();
            p.drawText(3, 3 + p.fontMetrics().ascent(),
                       u"图[1] 原材尺寸：2000×1000   切割张数：2   利用率：40.0%   "_s + cuts);
        }
        const QRect header(0, 0, 500, 3 + lineHeight);
        QCOMPARE(drawn.copy(header), expected.copy(header));
    }

    void partsLinesWrapAtTheRightEdge()
    {
        TD2RGene g = Layout(2000, 1000);
        TD2Rslt summary;
        summary.EleCuts.resize(1);
        for (int i = 1; i <= 30; ++i)
            summary.EleCuts[0].push_back({i, "件" + std::to_string(i), 100.5 * i, 50, 1});
        const double scale = 2000.0 / 490;
        QImage narrow(500, 600, QImage::Format_RGB32);
        QImage wide(4000, 600, QImage::Format_RGB32);
        int narrowBottom, wideBottom;
        {
            QPainter p(&narrow);
            narrowBottom = TD2Result::DrawLayout(0, 1, TShowSet{}, Bins(100, 100), scale, summary, p, g, 3, 1);
        }
        {
            QPainter p(&wide);
            wideBottom = TD2Result::DrawLayout(0, 1, TShowSet{}, Bins(100, 100), scale, summary, p, g, 3, 1);
        }
        // The same sheet, pushed down by the extra lines of the narrow canvas.
        QVERIFY(narrowBottom > wideBottom + 30);
    }
};

QTEST_MAIN(DrawingTest)
#include "DrawingTest.moc"
