#pragma once

#include <QImage>
#include <QString>

// The pictures the window shows at start, as pixels compiled into the
// program: a start decodes no PNG for them, and asks no image plugin
// anything. Made from the PNG files by the built_in_pictures target.

// One picture, its pixels premultiplied ARGB, row by row.
struct BuiltInPicture {
    const char* resource;
    int width;
    int height;
    const quint32* pixels;
};

extern const BuiltInPicture builtInPictures[];
extern const int builtInPictureCount;

// The picture of the resource at path, or a null image if none is built in.
QImage builtInPicture(const QString& path);
