#pragma once

// The main window: the two input lists, the plan shown with its drawings, the
// project commands, and the job state kept between them.

#include "base/D2Config.h"
#include "optimizer/D2Records.h"
#include "project/UnitFileOpt.h"
#include "results/UnitD2RectDisp.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QSoundEffect;
class TD2Rect;
class TTreeList;
class TfrmCulcControler;
class ThumbnailDelegate;

class TfrmMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The job: the input and parameters of the last calculation or of the
    // project last opened (not the lists on screen), the stored parameters,
    // the plan shown and the plan last delivered, with their summaries.
    TD2RRawArr CurRaw;
    TD2REleArr CurEle;
    TD2RPrm RunPrm;
    TD2RPrm SetPrm;
    TD2RSchame CurSchame;
    TD2RSchame NewSchame;
    TD2Rslt CurRslt;
    TD2Rslt NewRslt;
    TShowSet ShowCfg;
    TConfig Config;
    QString FileName;
    int SelLayout = -1;
    double Scale = 1;
    QPointer<TD2Rect> D2Rect; // the worker of the calculation in progress

    // For repeatable runs (tests): the seed of every search; the clock when unset.
    std::optional<uint64_t> SearchSeed;
    // Plays the bell without waiting for it; tests listen here instead.
    std::function<void(const QString& wavFile)> PlaySound;

    // Controls, named as the commands and tests refer to them.
    TTreeList* treeRaw;
    TTreeList* treeEle;
    TTreeList* treeResult;
    QTreeWidget* treeBin;
    QTreeWidget* treeNoCutEle;
    QListWidget* lstGrapSmall;
    QLabel* imgPnl;
    QScrollArea* scrollPnl;
    QWidget* pnlLeft;
    QSplitter* Splitter1;
    QTabWidget* pgThumbs;
    QTabWidget* pgLower;
    QMenu* popMnuShow;
    QLabel* StatusPanel[3];
    QAction* tlNew;
    QAction* tlOpenFile;
    QAction* tlSave;
    QAction* tlOpt;
    QAction* tlPrint;
    QAction* tlExcel;
    QAction* tlZoomMax;
    QAction* tlZoomMin;
    QAction* tlWuLiao;
    QAction* tlLabel;
    QAction* tlSetting;
    QAction* N3;           // 另存为
    QAction* popExportPBT; // 导出切割排版图
    QAction* N18;          // 按排版图顺序导出切割尺寸
    QAction* popExportPdf; // 导出PDF
    QAction* popExpBin;    // 导出余料尺寸
    QAction* popExpNoCut;  // 导出未切割尺寸
    QAction* X1;           // 退出
    QAction* N11;          // 冲减库存
    QAction* N12;          // 余料入库
    QAction* N13;          // 撤销上次库存操作
    QAction* ShowItems[6]; // the drawing switches, tags 1 to 6

    // Start-up with the command line: the arguments joined with single blanks
    // name a project to open when such a file exists.
    void OpenCommandLine(const QStringList& arguments);

    // Commands.
    void tlNewClick();
    void tlOpenFileClick();
    void tlSaveClick();
    void N3Click();
    void tlSettingClick();
    void popShowXhClick(QAction* item);
    void tlZoomMaxClick();
    void tlZoomMinClick();
    void A1Click();
    // The remnant and uncut lists as tab-separated GBK text for a spreadsheet.
    void popExpBinClick();
    // The cut sizes of the plan shown in layout order, as the same kind of text.
    void N18Click();
    // Every layout of the plan shown, a page each: a print preview, or
    // without a printer a PDF file; popExportPdfClick always a PDF file.
    void tlPrintClick();
    void popExportPdfClick();
    // The layout report: the summary, the sheets used and a picture of every
    // layout, as .xls or .xlsx; afterwards the first layout is shown.
    void popExportPBTClick();
    // The sheets picked from stock into the sheet list, from the selected row down.
    // The stock window, modal; a new one each time.
    void tlWuLiaoClick();
    // The label window, modal, with the part list, the plan and its summary.
    void tlLabelClick();
    void ImportYC();
    // A spreadsheet's rows into the sheet list (sheets) or the part list,
    // from its first row, through the import dialog.
    void ImportList(bool sheets);
    // The plan's sheets off the stock, its remnants into the remnant stock,
    // the last of these undone; each all or nothing.
    void N11Click();
    void N12Click();
    void N13Click();
    // "数据备份", "数据还原" and "尺寸合并工具", modal and new each time; after
    // a restore the settings and the list configuration are read again.
    void N7Click();
    void N8Click();
    void M1Click();
    void popExpNoCutClick();
    // The calculation: collects the lists, runs the worker under the progress
    // dialog, and shows the new plan when it is taken.
    void tlOptClick();
    // The worker's end, on the main thread while it waits.
    void ReciveResult(TD2Rect* worker);
    // The progress dialog asks the running worker to stop.
    void ReciveStopMsg();
    // The steps of the calculation: the lists read into the job (whether the
    // input changed; nothing when a row is refused), the run under the
    // progress dialog (whether a plan of it was accepted), and the judging
    // and showing of the plan delivered.
    std::optional<bool> CollectInput();
    bool RunCalculation();
    void JudgeNewPlan(bool changed);
    // Whether the plan just delivered replaces the one shown.
    bool TakesNewPlan(bool changed) const;
    // The dialog of the calculation in progress, if any.
    TfrmCulcControler* Controler() const;

    // Loads a project into the emptied lists and the job, and shows its plan.
    // A file that cannot be read whole, or does not fit the lists, changes
    // nothing (false; its message has been shown or is thrown).
    bool OpenProject(const QString& path);
    // Shows a project read whole: its cells in the emptied lists, its job,
    // its plan, and the stored parameters the next calculation will use.
    void ShowProject(const QString& path, TProjectRead&& read);
    // Writes the job (not the lists) to path; errors go to the error box.
    bool WriteProject(const QString& path);

    void SetupLists();
    void LoadPrm();
    // The stored parameters read again after they changed under the window;
    // with lists also the list configuration and the drawing switches, the
    // rows typed carried over.
    void ReloadSettings(bool lists);
    void LoadShowSet();
    void OutResult();
    // Empties the summary, remnant and uncut lists.
    void ClearResults();
    // Status panel 0: a notice about the job; empty restores the welcome.
    void SetStatusMessage(const QString& message);
    // The notice naming the stored parameters the next calculation uses
    // instead of the job's; the welcome when they agree.
    void ShowPrmDifferences();
    void Draw2D(const TD2RSchame& plan);
    void DrawPBT();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A progress callback for an export (done, total): its dialog shows
    // after a second; false once the user cancelled.
    std::function<bool(int, int)> ExportProgress(const QString& caption);
    void PostResult(TD2Rect* worker);
    void ExportResultList(const QTreeWidget& list);
    void StopWorkers();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildPanels();
    void SetStatusFile(const QString& path);
    void RawEditingStarted(int row, int column);
    void EleEditingStarted(int row, int column);

    QTimer* m_panelWidthTimer;
    ThumbnailDelegate* m_thumbs;
    QPointer<TfrmCulcControler> m_controler;
    QList<QPointer<TD2Rect>> m_workers; // every worker not yet ended, cancelled ones too
    int m_run = 0;                      // the number of the latest calculation
    bool m_closing = false;
    bool m_delivered = false; // the latest run's plan has arrived
    QSoundEffect* m_bell = nullptr;
};
