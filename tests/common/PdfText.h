// The text of a PDF as a reader finds it, for the tests of the pages
// written as PDF files.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <map>

namespace measurestest {

// A small reader of the PDF's text: each font's ToUnicode map, then the
// glyphs shown (Tj) in the page's content, in order; a text object ended
// ends a line.
inline QString pdfText(const QByteArray &pdf)
{
    // Maps each object number to the text between "N 0 obj" and "endobj", for generation 0 only.
    // Going through Latin-1 keeps one character per byte, so toLatin1 gives back the exact bytes,
    // binary streams included.
    std::map<int, QByteArray> objects;
    static const QRegularExpression objectRe(QStringLiteral("(\\d+) 0 obj\\s(.*?)endobj"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString latin = QString::fromLatin1(pdf);
    for (auto it = objectRe.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        objects[m.captured(1).toInt()] = m.captured(2).toLatin1();
    }
    // Returns the bytes between "stream" (after its CR/LF) and the last "endstream", or an empty
    // array when there is no stream. An object number that is absent, such as -1, reads as an
    // empty body.
    auto streamOf = [&](int n) {
        const QByteArray o = objects[n];
        const qsizetype s = o.indexOf("stream");
        if (s < 0)
            return QByteArray();
        qsizetype begin = s + 6;
        while (begin < o.size() && (o[begin] == '\r' || o[begin] == '\n'))
            ++begin;
        const QByteArray data = o.mid(begin, o.lastIndexOf("endstream") - begin);
        if (!o.left(s).contains("/FlateDecode"))
            return data;
        // qUncompress expects a 4-byte big-endian size before the zlib data. The guess of 64 times
        // the compressed size plus 1024 stands in for it; a 100-byte stream gets a prefix of 7424.
        QByteArray sized(4, '\0');
        const quint32 guess = quint32(data.size()) * 64 + 1024;
        for (int i = 0; i < 4; ++i)
            sized[i] = char(guess >> (24 - 8 * i));
        return qUncompress(sized + data);
    };
    // Finds an indirect reference "/Key N 0 R" and returns N, or -1 when the key is absent.
    auto refOf = [](const QByteArray &o, const char *key) {
        const QRegularExpression re(QStringLiteral("/%1\\s+(\\d+) 0 R").arg(QLatin1String(key)));
        const auto m = re.match(QString::fromLatin1(o));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    // font name in the page's resources -> glyph -> text
    std::map<QString, std::map<int, QString>> fonts;
    QString text;
    for (const auto &[n, o] : objects) {
        // The trailing space or newline keeps "/Type /Pages" out.
        if (!o.contains("/Type /Page\n") && !o.contains("/Type /Page "))
            continue;
        const QByteArray resources = objects[refOf(o, "Resources")];
        static const QRegularExpression fontRe(QStringLiteral("/(F\\d+)\\s+(\\d+) 0 R"));
        for (auto it = fontRe.globalMatch(QString::fromLatin1(resources)); it.hasNext();) {
            const auto m = it.next();
            const QByteArray cmap = streamOf(refOf(objects[m.captured(2).toInt()], "ToUnicode"));
            auto &map = fonts[m.captured(1)];
            // The array form of a range: consecutive glyphs from the start code take each listed
            // hex value, one UTF-16 unit each.
            static const QRegularExpression rangeRe(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*\\[([^\\]]*)\\]"));
            for (auto r = rangeRe.globalMatch(QString::fromLatin1(cmap)); r.hasNext();) {
                const auto rm = r.next();
                int glyph = rm.captured(1).toInt(nullptr, 16);
                static const QRegularExpression hexRe(QStringLiteral("<([0-9A-Fa-f]+)>"));
                for (auto h = hexRe.globalMatch(rm.captured(3)); h.hasNext();)
                    map[glyph++] = QChar(h.next().captured(1).toInt(nullptr, 16));
            }
            // The offset form: glyph g maps to the destination plus (g minus start). For example,
            // <0003> <0005> <0041> gives 3→A, 4→B, 5→C.
            static const QRegularExpression charRe(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
            for (auto r = charRe.globalMatch(QString::fromLatin1(cmap)); r.hasNext();) {
                const auto rm = r.next();
                for (int g = rm.captured(1).toInt(nullptr, 16); g <= rm.captured(2).toInt(nullptr, 16); ++g)
                    map[g] = QChar(rm.captured(3).toInt(nullptr, 16) + g - rm.captured(1).toInt(nullptr, 16));
            }
        }
        const QString content = QString::fromLatin1(streamOf(refOf(o, "Contents")));
        // Tf sets the current font, Tj shows a hex string in that font, and ET ends a line, all
        // kept in content order.
        static const QRegularExpression opRe(QStringLiteral("/(F\\d+)\\s+[\\d.]+\\s+Tf|<([0-9A-Fa-f]+)>\\s*Tj|\\bET\\b"));
        QString font;
        for (auto it = opRe.globalMatch(content); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty())
                font = m.captured(1);
            else if (!m.captured(2).isEmpty()) {
                const QString hex = m.captured(2);
                // Each glyph is four hex digits; fewer digits left at the end are dropped. A glyph
                // missing from the map adds nothing, and a tab reads as a space.
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                    const QString c = fonts[font][hex.mid(i, 4).toInt(nullptr, 16)];
                    text += c == QStringLiteral("\t") ? QStringLiteral(" ") : c;
                }
            } else
                text += u'\n';
        }
    }
    return text;
}

} // namespace measurestest
