// The icon compiled into the Qt backend as pixels: the same image as the PNG rendered from the
// drawing, and found only under its exact resource name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstring>

#include "platform/qt/EmbeddedImages.h"
#include "platform/qt/QtInternals.h"

namespace rcf::platform::qt {
namespace {

QImage RenderedIcon() {
  QImage png(QStringLiteral(RCF_ICON_PNG));
  return png.convertToFormat(QImage::Format_ARGB32);
}

const EmbeddedImage* Find(const char* name) {
  for (int i = 0; i < EmbeddedImageCount; ++i) {
    if (std::strcmp(EmbeddedImages[i].name, name) == 0) return &EmbeddedImages[i];
  }
  return nullptr;
}

TEST(EmbeddedImages, TableHoldsTheRenderedPixelsUnpremultiplied) {
  const QImage png = RenderedIcon();
  ASSERT_FALSE(png.isNull()) << RCF_ICON_PNG;
  const EmbeddedImage* icon = Find("ICON0");
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->width, png.width());
  ASSERT_EQ(icon->height, png.height());
  for (int y = 0; y < png.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(png.constScanLine(y));
    for (int x = 0; x < png.width(); ++x) {
      ASSERT_EQ(icon->pixels[y * icon->width + x], row[x]) << "pixel " << x << "," << y;
    }
  }
}

TEST(EmbeddedImages, ResourceIconShowsTheRenderedImage) {
  const QIcon icon = ResourceIcon("ICON0");
  ASSERT_FALSE(icon.isNull());
  const QImage png = RenderedIcon();
  const QList<QSize> sizes = icon.availableSizes();
  ASSERT_EQ(sizes.size(), 1);
  EXPECT_EQ(sizes.front(), png.size());
  const QImage shown =
      icon.pixmap(png.size()).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(shown, png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(EmbeddedImages, UnknownNamesGiveNoIcon) {
  for (const char* name : {"", "ICON1", "icon0", "ICON0 ", "ICON"}) {
    EXPECT_TRUE(ResourceIcon(name).isNull()) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace rcf::platform::qt

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);  // pixmaps need the application; the dialog test, widgets
  return RUN_ALL_TESTS();
}
