#include "ui/qt_path.h"

#include "ui/qt_text.h"

#include <QFile>

QString TextWithFileNames(std::string_view text, const TFileNames& fileNames) {
    QString shown;
    std::size_t next = 0;
    for (;;) {
        const std::size_t mark = text.find(FileNameMark);
        shown += ToQString(text.substr(0, mark));
        if (mark == std::string_view::npos)
            return shown;
        if (next < fileNames.size())
            shown += PathToQString(fileNames[next++]);
        text.remove_prefix(mark + 1);
    }
}

// Qt itself tells the two systems apart here (QFile::encodeName and the URL rules); the
// difference is Qt's, so it stays beside Qt rather than in src/platform.
#ifdef _WIN32

QString PathToQString(const std::filesystem::path& path) {
    return QString::fromStdWString(path.native());
}

std::filesystem::path PathOfQString(const QString& text) {
    return std::filesystem::path(text.toStdWString());
}

std::filesystem::path PathOfLocalUrl(const QUrl& url) {
    return url.isLocalFile() ? PathOfQString(url.toLocalFile()) : std::filesystem::path();
}

#else

QString PathToQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

std::filesystem::path PathOfQString(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

// A URL keeps the bytes of a name that are no UTF-8 percent-encoded, where toLocalFile would
// turn them into replacement characters.
std::filesystem::path PathOfLocalUrl(const QUrl& url) {
    if (!url.isLocalFile() || !url.host().isEmpty())
        return PathOfQString(url.toLocalFile());
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::filesystem::path(bytes.toStdString());
}

#endif
