#pragma once
// Writing a widget's picture for a reviewer: when TAVRIN_SCREENSHOTS names a
// folder, tests save what they show there as NAME.png.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tavrin::test {

inline QString ScreenshotFolder() {
    return qEnvironmentVariable("TAVRIN_SCREENSHOTS");
}

// False when no folder is named or the file cannot be written.
inline bool SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = ScreenshotFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return false;
    }
    return widget.grab().save(QDir(folder).filePath(name + ".png"));
}

}  // namespace tavrin::test
