// Draws the widget library's icons (script-editor tools and task-panel fold arrows, a light and a dark
// set) and writes them into a folder, or compares freshly drawn icons with the files in a folder.
// Every icon is a few simple shapes of our own, drawn on a 32-unit grid and scaled, so the output is
// the same on every run.
//
//   vantrel_icon_generator <folder>           write the icons (the folder holds OvWidgets/resources)
//   vantrel_icon_generator --check <folder>   exit 1 when a file differs from a fresh drawing

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
// Stroke and fill colours of one set: dark icons stand on dark panels, so they are drawn light.
struct Palette
{
    QColor ink;
    QColor paper;
    QColor accent;
    QColor go;
    QColor stop;
    QColor hover;
};

const Palette lightSet{QColor(0x30, 0x34, 0x3f), QColor(0xff, 0xff, 0xff), QColor(0x18, 0x83, 0xd7),
                       QColor(0x2e, 0x9e, 0x44), QColor(0xc4, 0x2b, 0x1c), QColor(0xdc, 0xdc, 0xdc)};
const Palette darkSet{QColor(0xde, 0xe0, 0xe4), QColor(0x38, 0x47, 0x5c), QColor(0x00, 0xa2, 0xff),
                      QColor(0x5c, 0xc8, 0x6e), QColor(0xff, 0x5a, 0x5a), QColor(0x48, 0x5c, 0x76)};

using Drawing = std::function<void(QPainter&, const Palette&)>;

QPen pen(const QColor& color, double width = 2.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void page(QPainter& p, const Palette& c)
{
    QPainterPath sheet;
    sheet.moveTo(7, 3);
    sheet.lineTo(19, 3);
    sheet.lineTo(25, 9);
    sheet.lineTo(25, 29);
    sheet.lineTo(7, 29);
    sheet.closeSubpath();
    p.setPen(pen(c.ink));
    p.setBrush(c.paper);
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({QPointF(19, 3), QPointF(19, 9), QPointF(25, 9)}));
}

void folder(QPainter& p, const Palette& c)
{
    QPainterPath shape;
    shape.moveTo(3, 8);
    shape.lineTo(12, 8);
    shape.lineTo(15, 11);
    shape.lineTo(29, 11);
    shape.lineTo(29, 27);
    shape.lineTo(3, 27);
    shape.closeSubpath();
    p.setPen(pen(c.ink));
    p.setBrush(c.paper);
    p.drawPath(shape);
    p.drawLine(QPointF(3, 15), QPointF(29, 15));
}

void disk(QPainter& p, const Palette& c)
{
    p.setPen(pen(c.ink));
    p.setBrush(c.accent);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(c.paper);
    p.drawRect(QRectF(9, 4, 14, 8));
    p.drawRect(QRectF(8, 17, 16, 11));
}

// A bent arrow pointing left (mirrored for redo).
void turnArrow(QPainter& p, const Palette& c, bool mirrored)
{
    if (mirrored)
    {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(8, 13);
    arc.lineTo(20, 13);
    arc.cubicTo(30, 13, 30, 27, 20, 27);
    arc.lineTo(12, 27);
    p.setPen(pen(c.accent, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(c.accent);
    p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(11, 6), QPointF(11, 20)}));
}

void sign(QPainter& p, const QColor& color, bool plus)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(23, 23), 8, 8);
    p.setPen(pen(QColor(0xff, 0xff, 0xff), 2.5));
    p.drawLine(QPointF(19, 23), QPointF(27, 23));
    if (plus)
        p.drawLine(QPointF(23, 19), QPointF(23, 27));
}

void chevron(QPainter& p, const Palette& c, bool up, bool hovered)
{
    if (hovered)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c.hover);
        p.drawEllipse(QRectF(1, 1, 30, 30));
    }
    const double tip = up ? 10 : 22;
    const double base = up ? 20 : 12;
    p.setPen(pen(c.ink, 4));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(8, base), QPointF(16, tip), QPointF(24, base)}));
}

struct Icon
{
    const char* name; // path below the set's folder, without extension
    bool ico;         // a two-image icon file, otherwise a 16 x 16 PNG
    Drawing draw;
};

std::vector<Icon> icons()
{
    return {
        {"actionpanel/fold", false, [](QPainter& p, const Palette& c) { chevron(p, c, true, false); }},
        {"actionpanel/unfold", false, [](QPainter& p, const Palette& c) { chevron(p, c, false, false); }},
        {"actionpanel/fold_over", false, [](QPainter& p, const Palette& c) { chevron(p, c, true, true); }},
        {"actionpanel/unfold_over", false, [](QPainter& p, const Palette& c) { chevron(p, c, false, true); }},
        {"script/new", true,
         [](QPainter& p, const Palette& c)
         {
             page(p, c);
             p.setPen(pen(c.accent));
             p.drawLine(QPointF(11, 15), QPointF(21, 15));
             p.drawLine(QPointF(11, 20), QPointF(21, 20));
         }},
        {"script/open", true, [](QPainter& p, const Palette& c) { folder(p, c); }},
        {"script/save", true, [](QPainter& p, const Palette& c) { disk(p, c); }},
        {"script/save_as", true,
         [](QPainter& p, const Palette& c)
         {
             disk(p, c);
             p.setPen(pen(c.stop, 3));
             p.drawLine(QPointF(17, 27), QPointF(29, 15));
         }},
        {"script/undo", true, [](QPainter& p, const Palette& c) { turnArrow(p, c, false); }},
        {"script/redo", true, [](QPainter& p, const Palette& c) { turnArrow(p, c, true); }},
        {"script/run", true,
         [](QPainter& p, const Palette& c)
         {
             p.setPen(pen(c.go.darker(130)));
             p.setBrush(c.go);
             p.drawPolygon(QPolygonF({QPointF(9, 5), QPointF(27, 16), QPointF(9, 27)}));
         }},
        {"script/show_tabspacing", true,
         [](QPainter& p, const Palette& c)
         {
             p.setPen(pen(c.ink, 2.5));
             p.drawLine(QPointF(4, 16), QPointF(24, 16));
             p.drawPolyline(QPolygonF({QPointF(18, 10), QPointF(24, 16), QPointF(18, 22)}));
             p.drawLine(QPointF(28, 8), QPointF(28, 24));
         }},
        {"script/show_eol", true,
         [](QPainter& p, const Palette& c)
         {
             p.setPen(pen(c.ink, 2.5));
             p.drawPolyline(QPolygonF({QPointF(26, 6), QPointF(26, 20), QPointF(7, 20)}));
             p.drawPolyline(QPolygonF({QPointF(13, 14), QPointF(7, 20), QPointF(13, 26)}));
         }},
        {"script/add_path", true,
         [](QPainter& p, const Palette& c)
         {
             folder(p, c);
             sign(p, c.go, true);
         }},
        {"script/remove_path", true,
         [](QPainter& p, const Palette& c)
         {
             folder(p, c);
             sign(p, c.stop, false);
         }},
    };
}

// Straight (not premultiplied) alpha, as icon files and PNG store it.
QImage render(const Drawing& draw, const Palette& palette, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    draw(painter, palette);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

void appendLittleEndian(QByteArray& bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// One icon-file entry: a 32-bit device-independent bitmap (doubled height, rows bottom-up, blue
// green red alpha) followed by the one-bit transparency mask (1 = transparent), rows padded to 4 bytes.
QByteArray bitmapEntry(const QImage& image)
{
    const int size = image.width();
    QByteArray bytes;
    appendLittleEndian(bytes, 40, 4);       // header size
    appendLittleEndian(bytes, size, 4);     // width
    appendLittleEndian(bytes, 2 * size, 4); // height of colour and mask together
    appendLittleEndian(bytes, 1, 2);        // planes
    appendLittleEndian(bytes, 32, 2);       // bits per pixel
    for (int i = 0; i < 6; ++i)             // no compression, sizes and colour counts unused
        appendLittleEndian(bytes, 0, 4);
    for (int y = size - 1; y >= 0; --y)
    {
        for (int x = 0; x < size; ++x)
        {
            const QRgb pixel = image.pixel(x, y);
            bytes.append(static_cast<char>(qBlue(pixel)));
            bytes.append(static_cast<char>(qGreen(pixel)));
            bytes.append(static_cast<char>(qRed(pixel)));
            bytes.append(static_cast<char>(qAlpha(pixel)));
        }
    }
    const int maskRow = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y)
    {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < size; ++x)
        {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(row);
    }
    return bytes;
}

// Qt's icon writer stores a single image, so the two-image container is put together here: the
// directory, one 16-byte entry per image, then the images.
QByteArray iconFile(const std::vector<QImage>& images)
{
    std::vector<QByteArray> entries;
    for (const QImage& image : images)
        entries.push_back(bitmapEntry(image));
    QByteArray bytes;
    appendLittleEndian(bytes, 0, 2); // reserved
    appendLittleEndian(bytes, 1, 2); // type: icon
    appendLittleEndian(bytes, static_cast<quint32>(images.size()), 2);
    quint32 offset = static_cast<quint32>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
    {
        bytes.append(static_cast<char>(images[i].width()));
        bytes.append(static_cast<char>(images[i].height()));
        bytes.append('\0'); // no palette
        bytes.append('\0'); // reserved
        appendLittleEndian(bytes, 1, 2);
        appendLittleEndian(bytes, 32, 2);
        appendLittleEndian(bytes, static_cast<quint32>(entries[i].size()), 4);
        appendLittleEndian(bytes, offset, 4);
        offset += static_cast<quint32>(entries[i].size());
    }
    for (const QByteArray& entry : entries)
        bytes.append(entry);
    return bytes;
}

QByteArray pngFile(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every image of a file, as decoded by Qt.
std::vector<QImage> decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::vector<QImage> images;
    for (int i = 0; i < std::max(1, reader.imageCount()); ++i)
    {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

// Equal up to one step per channel, the rounding room of different raster back ends.
bool sameImages(const std::vector<QImage>& a, const std::vector<QImage>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].size() != b[i].size())
            return false;
        for (int y = 0; y < a[i].height(); ++y)
        {
            for (int x = 0; x < a[i].width(); ++x)
            {
                const QRgb p = a[i].pixel(x, y), q = b[i].pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                    std::abs(qBlue(p) - qBlue(q)) > 1 || std::abs(qAlpha(p) - qAlpha(q)) > 1)
                    return false;
            }
        }
    }
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool check = arguments.size() == 3 && arguments.at(1) == "--check";
    if (arguments.size() != 2 && !check)
    {
        std::fprintf(stderr, "usage: vantrel_icon_generator [--check] <folder>\n");
        return 2;
    }
    const QDir root(arguments.last());
    int differences = 0;
    for (const auto& set : {std::make_pair(QString(), lightSet), std::make_pair(QString("dark/"), darkSet)})
    {
        for (const Icon& icon : icons())
        {
            const QString path = root.filePath(set.first + icon.name + (icon.ico ? ".ico" : ".png"));
            const QByteArray bytes =
                icon.ico ? iconFile({render(icon.draw, set.second, 32), render(icon.draw, set.second, 16)})
                         : pngFile(render(icon.draw, set.second, 16));
            if (check)
            {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly) || !sameImages(decode(file.readAll()), decode(bytes)))
                {
                    std::fprintf(stderr, "differs from a fresh drawing: %s\n", qPrintable(path));
                    ++differences;
                }
                continue;
            }
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return differences == 0 ? 0 : 1;
}
