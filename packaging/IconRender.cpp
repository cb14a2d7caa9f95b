// Renders the desktop icons from the About panel's logo: the artwork centred
// on a transparent square, scaled smoothly to each size asked for.
//
//   icon_render ARTWORK.png OUTDIR SIZE...   writes OUTDIR/SIZE/ferrowick.png
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

namespace {

QImage squareCanvas(const QImage& artwork)
{
    const int side = qMax(artwork.width(), artwork.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((side - artwork.width()) / 2, (side - artwork.height()) / 2, artwork);
    return square;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fputs("usage: icon_render ARTWORK.png OUTDIR SIZE...\n", stderr);
        return 2;
    }
    const QImage artwork(QString::fromLocal8Bit(argv[1]));
    if (artwork.isNull()) {
        std::fprintf(stderr, "icon_render: cannot read %s\n", argv[1]);
        return 1;
    }
    const QImage square = squareCanvas(artwork);
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QString folder = QString::fromLocal8Bit(argv[2]) + '/' + QString::number(size);
        const QImage icon = square.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32);
        if (size <= 0 || !QDir().mkpath(folder) || !icon.save(folder + "/ferrowick.png")) {
            std::fprintf(stderr, "icon_render: cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
