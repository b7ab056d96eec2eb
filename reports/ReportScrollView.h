// CReportScrollView: what the two report views share. A scroll view over a
// 5 x 10 inch area that draws the report's lines in hundredths of an inch
// (the columns hang from half the window's width), and the File menu's Print
// and Print Preview, which always make exactly one page.
//
// A report draws the figures it was handed once, before it was shown; it
// reads no table while drawing. Only "today" in the subtitle is taken anew
// at each draw.
#pragma once

#include <QAbstractScrollArea>

class QPagedPaintDevice;
class QPainter;

#include "platform/CommandMap.h"
#include "reports/text/ReportLines.h"

namespace tavrin {

class CReportScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CReportScrollView(QWidget* parent = nullptr);

    // Sets the scroll area; call once the view has its data.
    void OnInitialUpdate();

    // True for the commands a report handles: Print and Print Preview.
    bool CanHandle(int id) const;
    // Runs command `id`; false when it is not one of a report's.
    bool HandleCommand(int id);

    void OnFilePrint();
    void OnFilePrintPreview();

    // What the report shows now; a report that draws a chart instead of
    // lines has none.
    virtual ReportLines Lines() const { return {}; }
    // The print job's name.
    virtual std::string DocumentName() const = 0;

protected:
    // How the report is drawn on screen and printed; by default its lines.
    virtual void DrawOnScreen(QPainter& painter);
    virtual bool PrintPage(QPagedPaintDevice& device) const;
    // False for a report that fits itself to the window and never scrolls.
    virtual bool Scrolls() const { return true; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollBars();

    // The reports' commands: menu and toolbar ids to their handlers.
    static const CommandMap<CReportScrollView>& Commands();
};

}  // namespace tavrin
