/*
 * Files integers and byte strings in a QSettings object owned by each store. Which file that is
 * gets settled once, in the constructor, so changing the test override later leaves existing
 * stores where they were. Reads and writes build the same path from section and key, and each
 * write is synced before its status is taken.
 */
#include "platform/settings/SettingsStore.h"

#include <mutex>

#include <QSettings>

#include "platform/QtText.h"

namespace tavrin {
namespace {

constexpr char kOrganisation[] = "Merrowby201";
constexpr char kApplication[] = "Tavrin";

// Guards g_override, which constructors copy and SetFileOverrideForTesting replaces, possibly on
// different threads.
std::mutex g_overrideMutex;
std::optional<std::string> g_override;

// Stored texts are the program's bytes as they are, one character per byte
// (Latin-1 to Qt), so every stored setting reads back byte for byte whatever
// the record character set makes of them.
QString Stored(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Undoes Stored. Characters above U+00FF have no Latin-1 byte and do not survive.
std::string FromStored(const QString& text) {
    return text.toLatin1().toStdString();
}

// The slash is QSettings' group separator: "View" and "Current" give "View/Current".
QString KeyPath(std::string_view section, std::string_view key) {
    return Stored(section) + QLatin1Char('/') + Stored(key);
}

}  // namespace

SettingsStore::SettingsStore() {
    std::optional<std::string> path;
    {
        std::lock_guard lock(g_overrideMutex);
        path = g_override;
    }
    if (path) {
        settings_ = std::make_unique<QSettings>(PathToQString(*path), QSettings::IniFormat);
    } else {
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                kOrganisation, kApplication);
    }
}

SettingsStore::SettingsStore(const std::string& filePath)
    : settings_(std::make_unique<QSettings>(PathToQString(filePath), QSettings::IniFormat)) {}

// Defined here because unique_ptr needs the complete QSettings type to delete it.
SettingsStore::~SettingsStore() = default;

int SettingsStore::GetProfileInt(std::string_view section, std::string_view key,
                                 int defaultValue) const {
    QVariant value = settings_->value(KeyPath(section, key));
    if (!value.isValid()) {
        return defaultValue;
    }
    bool ok = false;
    // Ini files give values back as text, so parsing starts from text: " 42 " reads as 42, while
    // "4x" or a number too large for int gives the default.
    int result = value.toString().trimmed().toInt(&ok);
    return ok ? result : defaultValue;
}

bool SettingsStore::WriteProfileInt(std::string_view section, std::string_view key, int value) {
    settings_->setValue(KeyPath(section, key), value);
    settings_->sync();
    // setValue only changes memory; a failure to write the file shows in the status after sync.
    return settings_->status() == QSettings::NoError;
}

std::string SettingsStore::GetProfileString(std::string_view section, std::string_view key,
                                            std::string_view defaultValue) const {
    QVariant value = settings_->value(KeyPath(section, key));
    // Only an absent entry takes the default; one stored as empty text comes back empty.
    if (!value.isValid()) {
        return std::string(defaultValue);
    }
    return FromStored(value.toString());
}

bool SettingsStore::WriteProfileString(std::string_view section, std::string_view key,
                                       std::string_view value) {
    settings_->setValue(KeyPath(section, key), Stored(value));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

std::string SettingsStore::Location() const {
    return PathFromQString(settings_->fileName());
}

void SettingsStore::SetFileOverrideForTesting(std::optional<std::string> filePath) {
    std::lock_guard lock(g_overrideMutex);
    g_override = std::move(filePath);
}

}  // namespace tavrin
