// Writes the built-in pictures' source: each PNG decoded by Qt, in the
// premultiplied format a pixmap draws from, so the pixels compiled in are the
// ones reading the file would give.
//   picture_tablegen OUTPUT RESOURCE=FILE...
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// Prints eight pixels to a line, counted over the whole picture and not by row: in one 3 pixels
// wide the second break comes at y 2, x 2.
bool writeArray(QTextStream& out, const QString& name, const QImage& image)
{
    out << "const quint32 " << name << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        // Each pixel is read as one 0xAARRGGBB number, which holds only for the 32-bit format
        // main() converts to.
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << ((y * image.width() + x) % 8 == 0 ? "\n    " : " ")
                << QString("0x%1,").arg(line[x], 8, 16, QChar('0'));
    }
    out << "\n};\n\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture_tablegen OUTPUT RESOURCE=FILE...\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by `cmake --build BUILD --target built_in_pictures` from the PNG files\n"
           "// it names; the shell test reads each file again and compares.\n"
           "// clang-format off\n"
           "#include \"ui/BuiltInPictures.h\"\n\nnamespace {\n\n";
    QStringList entries;
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString resource = argument.section('=', 0, 0);
        // Only the first = splits, so a path may hold more: a=b=c.png is resource a and file
        // b=c.png.
        const QImage image = QImage(argument.section('=', 1)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A file that can't be read, or an argument without =, gives a null image, which stays
        // null when converted.
        if (image.isNull() || resource.isEmpty()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const QString name = QString("picture%1").arg(i - 2);
        if (!writeArray(out, name, image))
            return 1;
        // The table refers to the arrays by name, so its entries wait here until the arrays are
        // written.
        entries
            << QString("    {\"%1\", %2, %3, %4},\n").arg(resource).arg(image.width()).arg(image.height()).arg(name);
    }
    out << "} // namespace\n\nconst BuiltInPicture builtInPictures[] = {\n"
        << entries.join(QString()) << "};\n\n"
        << "const int builtInPictureCount = " << entries.size() << ";\n";
    // The stream's buffer goes to the file first, then the file's own to the system, so a late
    // write error still gives exit code 1.
    out.flush();
    return out.status() == QTextStream::Ok && file.flush() ? 0 : 1;
}
