/*
 * Finds a picture by an exact match on its path and wraps the table's own pixels in a QImage
 * without copying them.
 */
#include "ui/BuiltInPictures.h"

QImage builtInPicture(const QString& path)
{
    for (int i = 0; i < builtInPictureCount; ++i) {
        const BuiltInPicture& picture = builtInPictures[i];
        if (path == QLatin1String(picture.resource))
            return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                QImage::Format_ARGB32_Premultiplied);
    }
    return QImage();
}
