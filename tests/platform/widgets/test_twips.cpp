// Twips <-> pixel conversions and centring a window on its screen.
#include "platform/widgets/CenterForm.h"
#include "platform/widgets/Twips.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace dv::widgets;

TEST(Twips, ConvertsWithHalvesToTheEvenNeighbour)
{
    struct Case { double twips; int dpi; int pixels; };
    const Case cases[] = {
        {0, 96, 0},       {15, 96, 1},      {1000, 96, 67},    // 66.67 -> 67
        {7.5, 96, 0},     {22.5, 96, 2},    {37.5, 96, 2},     // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {1440, 96, 96},   {1440, 120, 120}, {12, 120, 1},      // 12 twips per pixel at 120 dpi
        {-22.5, 96, -2},  {4000, 96, 267},                     // 266.67 -> 267
    };
    for (const Case &c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
}

TEST(Twips, PixelsToTwipsAndBack)
{
    EXPECT_EQ(pixelsToTwips(1), 15);
    EXPECT_EQ(pixelsToTwips(67), 1005);
    EXPECT_EQ(pixelsToTwips(10, 120), 120);
    EXPECT_EQ(pixelsToTwips(0.5, 1440), 0);   // 0.5 -> 0
    EXPECT_EQ(pixelsToTwips(1.5, 1440), 2);
    for (int px = 0; px < 500; ++px)
        EXPECT_EQ(twipsToPixels(pixelsToTwips(px)), px);
    // A nonsense resolution falls back to the usual 96 instead of dividing by zero.
    EXPECT_EQ(twipsToPixels(150, 0), 10);
}

TEST(CenterForm, PutsTheWindowInTheMiddleOfItsScreen)
{
    QWidget form;
    form.resize(301, 200);
    CenterForm(&form);
    const QRect screen = form.screen()->geometry();
    const QSize frame = form.frameGeometry().size();
    EXPECT_EQ(form.frameGeometry().left(), screen.x() + (screen.width() - frame.width()) / 2);
    EXPECT_EQ(form.frameGeometry().top(), screen.y() + (screen.height() - frame.height()) / 2);

    // A window larger than the screen is centred too (its corner lies off-screen).
    form.resize(screen.width() + 200, screen.height() + 100);
    CenterForm(&form);
    EXPECT_EQ(form.frameGeometry().left(), screen.x() - 100);
    EXPECT_EQ(form.frameGeometry().top(), screen.y() - 50);
    CenterForm(nullptr);   // no window: nothing happens
}

// A dialog centred while it is being built, before it was ever sized, is centred by the size its
// layout gives it, not by the placeholder size of an unshown window.
TEST(CenterForm, CentresADialogByItsLaidOutSize)
{
    QWidget owner;
    owner.resize(900, 700);
    for (const QSize content : {QSize(380, 90), QSize(120, 40), QSize(600, 420)}) {
        QDialog dialog(&owner);
        auto *layout = new QVBoxLayout(&dialog);
        auto *body = new QWidget(&dialog);
        body->setFixedSize(content);
        layout->addWidget(body);
        CenterForm(&dialog);
        dialog.show();
        const QRect screen = dialog.screen()->geometry();
        const QRect frame = dialog.frameGeometry();
        EXPECT_GE(frame.width(), content.width());
        EXPECT_NEAR(frame.center().x(), screen.center().x(), 2) << content.width();
        EXPECT_NEAR(frame.center().y(), screen.center().y(), 2) << content.height();
    }
}
