// The conversation portraits of the data set as the engine cuts and places
// them: every sheet, every face piece its table uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/assets_kit.h"
#include "frame/scene.h"
#include "platform/headless.h"
#include "platform/kit.h"
#include "support/temp_dir.h"
#include "talk/talk.h"

namespace {

using namespace assets_kit;

constexpr int kFaceSize = 100;

struct Portrait {
    std::string name;   // the sheet and the expression, for the messages
    int side;           // 0 left (a heroine), 1 right (the fairy)
    int bodyWidth;
    int body, face;     // the engine's pictures
};

// The screen's pixels inside the body's place (the part on the screen).
struct Area {
    int x0, y0, x1, y1;
};

Area BodyArea(const Portrait& p) {
    return {TalkBodyX[p.side], 0, std::min(640, TalkBodyX[p.side] + p.bodyWidth), std::min(480, TalkBodyY + 580)};
}

std::vector<uint32_t> Read(const Area& a) {
    std::vector<uint32_t> pixels;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) pixels.push_back(ReadBackBufferPixel(x, y));
    return pixels;
}

class Portraits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempWorkingDirectory;
        ASSERT_EQ(Generate(".", {"img\\char_2d\\"}), 0);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(dir_, nullptr);
        StartKit(true);
    }
    void TearDown() override {
        SetBlendMode(0, 255);
        ShutDownKit();
        LeaveHeadless();
    }

    // Every heroine on the left and every fairy on the right, in each
    // expression their table gives a face for, cut by the engine.
    static std::vector<Portrait> All() {
        std::vector<Portrait> all;
        const auto add = [&all](const TalkFaceEntry& entry, int who, int side) {
            for (int e = 0; e < 7; ++e) {
                if (entry.faces[e][0] < 0) continue;
                SetTalkPortrait(who, e, side);
                const TalkPortrait& p = side == 0 ? TalkPortraitLeft : TalkPortraitRight;
                all.push_back({std::string(entry.sheet) + " expression " + std::to_string(e), side, entry.bodyWidth,
                               p.body, p.face});
            }
        };
        for (int h = 0; h < 4; ++h) add(TalkFaceTable[h], h, 0);
        for (int f = FairyCitrine; f <= FairyLarimae; ++f) {
            FairyId = f;
            add(TalkFairyFaceTable[FairyIndex(f)], TalkFairyPortrait, 1);
        }
        return all;
    }

    // The portrait at its place over black: at full strength as a conversation
    // draws it (body, then face), or as a fade draws it (face, then body) at
    // one alpha.
    static std::vector<uint32_t> Drawn(const Portrait& p, int alpha) {
        ClearDrawTarget();
        SetDrawTint(255, 255, 255);
        SetBlendMode(alpha == 255 ? 0 : 1, alpha);
        if (alpha == 255) DrawImageAtPoint(TalkBodyX[p.side], TalkBodyY, p.body, 1);
        DrawImageAtPoint(TalkFaceX[p.side], TalkFaceY[p.side], p.face, 1);
        if (alpha != 255) DrawImageAtPoint(TalkBodyX[p.side], TalkBodyY, p.body, 1);
        SetBlendMode(0, 255);
        return Read(BodyArea(p));
    }

    static TempWorkingDirectory* dir_;
};
TempWorkingDirectory* Portraits::dir_ = nullptr;

// Black is transparent: a pixel drawn alone at full strength is opaque when
// it is not black.
TEST_F(Portraits, NoPixelIsOpaqueInBothTheBodyAndTheFace) {
    const std::vector<Portrait> all = All();
    ASSERT_EQ(all.size(), 19u + 30u) << "a face of the tables left out";
    for (const Portrait& p : all) {
        const Area square{TalkFaceX[p.side], TalkFaceY[p.side], TalkFaceX[p.side] + kFaceSize,
                          TalkFaceY[p.side] + kFaceSize};
        ClearDrawTarget();
        DrawImageAtPoint(TalkBodyX[p.side], TalkBodyY, p.body, 1);
        const std::vector<uint32_t> body = Read(square);
        ClearDrawTarget();
        DrawImageAtPoint(TalkFaceX[p.side], TalkFaceY[p.side], p.face, 1);
        const std::vector<uint32_t> face = Read(square);
        ASSERT_EQ(body.size(), face.size());
        int both = 0, faceOpaque = 0;
        for (size_t i = 0; i < body.size(); ++i) {
            faceOpaque += face[i] != 0;
            both += body[i] != 0 && face[i] != 0;
        }
        EXPECT_GT(faceOpaque, kFaceSize * kFaceSize / 2) << p.name << ": the face piece shows little";
        EXPECT_EQ(both, 0) << p.name << ": pixels opaque in both the body and the face";
    }
}

// A fade draws the face and the body each at the fade's alpha: over black at
// half strength every pixel of the portrait is half what it is at full
// strength (within the blend's rounding), with no brighter square where the
// two pictures would overlap.
TEST_F(Portraits, AFadeShowsOneEvenPortrait) {
    constexpr int kHalf = 128;
    constexpr int kSlack = 3;   // levels
    for (const Portrait& p : All()) {
        const std::vector<uint32_t> full = Drawn(p, 255);
        const std::vector<uint32_t> half = Drawn(p, kHalf);
        ASSERT_EQ(full.size(), half.size());
        const Area a = BodyArea(p);
        const int width = a.x1 - a.x0;
        int uneven = 0;
        std::string first;
        for (size_t i = 0; i < full.size(); ++i) {
            for (int shift : {16, 8, 0}) {
                const int want = static_cast<int>((full[i] >> shift) & 0xff) * kHalf / 255;
                const int got = static_cast<int>((half[i] >> shift) & 0xff);
                if (std::abs(got - want) <= kSlack) continue;
                if (uneven++ == 0)
                    first = "at (" + std::to_string(a.x0 + static_cast<int>(i) % width) + ", " +
                            std::to_string(a.y0 + static_cast<int>(i) / width) + "): " + std::to_string(got) +
                            " against " + std::to_string(want);
                break;
            }
        }
        EXPECT_EQ(uneven, 0) << p.name << ": pixels off half strength, the first " << first;
    }
}

}  // namespace
