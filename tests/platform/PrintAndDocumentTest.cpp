#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/DocumentOpener.h"
#include "platform/PrintDialog.h"

namespace tavrin {
namespace {

TEST(PrintDialogScript, PrintsToTheScriptedPdfWithTheChosenRange) {
    PrintDialog::TestScope scope;
    QTemporaryDir dir;
    std::string pdf = dir.filePath("out.pdf").toStdString();
    PrintDialog::SetNextPrintToPdf(pdf);
    PrintDialog::SetNextPrintToPdf(pdf, 2, 2);
    PrintDialog::SetNextCancel();

    std::optional<PrintChoice> all = PrintDialog::Choose(nullptr, {1, 3, 1, 3});
    ASSERT_TRUE(all && all->printer);
    EXPECT_EQ(all->fromPage, 1);
    EXPECT_EQ(all->toPage, 3);
    EXPECT_EQ(all->printer->outputFormat(), QPrinter::PdfFormat);
    {
        QPainter painter(all->printer.get());  // the printer really prints
        ASSERT_TRUE(painter.isActive());
        painter.drawText(100, 100, "page");
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));

    std::optional<PrintChoice> second = PrintDialog::Choose(nullptr, {1, 3, 1, 3});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fromPage, 2);
    EXPECT_EQ(second->toPage, 2);
    EXPECT_FALSE(PrintDialog::Choose(nullptr, {1, 2, 1, 2}));
    EXPECT_FALSE(PrintDialog::Choose(nullptr, {1, 2, 1, 2}));  // nothing scripted

    ASSERT_EQ(PrintDialog::Asked().size(), 4u);
    EXPECT_EQ(PrintDialog::Asked()[0].maxPage, 3);
    EXPECT_EQ(PrintDialog::Asked()[2].toPage, 2);
}

TEST(DocumentOpenerScript, ResolvesAgainstTheDirectoryAndFailsForAMissingFile) {
    DocumentOpener::TestScope scope;
    QTemporaryDir dir;
    std::string base = dir.path().toStdString();
    QFile doc(dir.filePath("manual.doc"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();

    EXPECT_TRUE(DocumentOpener::Open("manual.doc", base));
    EXPECT_FALSE(DocumentOpener::Open("tavrin20.doc", base));
    // A name cannot reach outside by being read by a shell; it is only a path.
    EXPECT_FALSE(DocumentOpener::Open("x.doc; rm -rf ~", base));
    DocumentOpener::SetNextResult(false);
    EXPECT_FALSE(DocumentOpener::Open("manual.doc", base));

    ASSERT_EQ(DocumentOpener::Asked().size(), 4u);
    EXPECT_EQ(DocumentOpener::Asked()[0], base + "/manual.doc");
    EXPECT_EQ(DocumentOpener::Asked()[2], base + "/x.doc; rm -rf ~");
    EXPECT_EQ(DocumentOpener::Resolve("/abs/a.doc", base), "/abs/a.doc");
}

TEST(DocumentOpenerReal, AMissingFileFailsWithoutLaunchingAnything) {
    ASSERT_FALSE(DocumentOpener::InTestMode());
    QTemporaryDir dir;
    EXPECT_FALSE(DocumentOpener::Open("tavrin20.doc", dir.path().toStdString()));
}

}  // namespace
}  // namespace tavrin
