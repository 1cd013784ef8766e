#include "battle/stages/backgrounds.h"

#include <initializer_list>

#include "battle/voices.h"
#include "frame/random.h"
#include "frame/scene.h"
#include "platform/kit.h"

CloudLayer Stage1Cloud;
CloudLayer Stage2FrontCloud;
CloudLayer Stage3PassingCloud;
CloudLayer Stage3FrontCloudA;
CloudLayer Stage3FrontCloudB;
CloudLayer Stage4LayerA, Stage4LayerB, Stage4LayerC;
CloudLayer Stage5LayerA, Stage5LayerB, Stage5LayerC;

RainDrop BackRain[BackRainDrops];
RainDrop FrontRain[FrontRainDrops];

int starScroll;
int moonX, moonTimer;
int bandX, bandTimer;
uint8_t flashOn;
int lightningTimer, blinkTimer, flashX, flashY;

void (*StageChatter)() = UpdateChatter;

namespace {

// Last StageFrame at which each stage's background still runs the chatter.
constexpr int kChatterLastFrame[StageCount] = {8000, 9400, 8600, 11500, 10900};

// Outcomes of a layer's choice besides a cloud number (1-7).
constexpr int kSkip = 0;    // the layer stays gone and waits again
constexpr int kKeep = -1;   // the layer keeps the picture it had

constexpr int kEveryFrame = -1;   // no step timer: drifts each frame

// How one cloud layer waits, re-enters, chooses and drifts.
struct CloudRule {
    int goneAt;          // gone at x <= goneAt
    int waitMax;         // reload PickRandomNumber(waitMax) + waitBase; < 0: waitBase alone
    int waitBase;
    int yMax;            // new y PickRandomNumber(yMax) + yBase; < 0: yBase alone
    int yBase;
    int choiceMax;       // PickRandomNumber(choiceMax) picks the outcome; < 0: no choice
    int outcomes[7];
    int skipTo;
    int stepReload;      // kEveryFrame, or the step timer's reload
    bool drawFirst;      // drawn at its x before the drift
    int fixedCloud;      // > 0: always this cloud, whatever `picture` holds
};

constexpr CloudRule kStage1Cloud = {-800, 600, 60, -1, 0, 3, {1, 2, 3, kSkip}, -900, kEveryFrame, false, 0};
constexpr CloudRule kStage2FrontCloud = {-700, 250, 0, -1, 0, 3, {1, 2, 3, kSkip}, -800, kEveryFrame, false, 0};
constexpr CloudRule kStage3PassingCloud = {-710, 240, 60, 560, -280, 1, {2, kSkip}, -800, 1, false, 0};
constexpr CloudRule kStage3FrontCloudA = {-650, 300, 0, 760, -380, 1, {2, kSkip}, -700, kEveryFrame, false, 0};
constexpr CloudRule kStage3FrontCloudB = {-650, -1, 180, 760, -380, -1, {}, 0, kEveryFrame, false, 2};
constexpr CloudRule kStage4LayerA = {-650, 420, 0, -1, 0, 6, {1, 2, 3, 4, 5, 6, 7}, 0, 0, false, 0};
constexpr CloudRule kStage4LayerB = {-650, -1, 120, 760, -380, 5, {1, 3, 5, 6, 7, kSkip}, -700, 0, false, 0};
constexpr CloudRule kStage4LayerC = {-650, 300, 60, 760, -380, 5, {1, 3, 5, 6, 7, kSkip}, -700, kEveryFrame, true, 0};
constexpr CloudRule kStage5LayerA = {-650, 240, 0, -1, 0, 3, {1, 2, 4, kSkip}, -700, 0, false, 0};
constexpr CloudRule kStage5LayerB = {-650, 240, 60, -1, 0, 2, {1, 2, 4}, 0, 0, false, 0};
constexpr CloudRule kStage5LayerC = {-650, -1, 120, 660, -280, 2, {3, 5, kKeep}, 0, kEveryFrame, true, 0};

constexpr int kCloudEntryX = 650;

// Form P: counts down, acts (and reloads) when the value before was below 0.
bool CountDown(int& timer, int reload) {
    const int old = timer;
    timer = old - 1;
    if (old >= 0) return false;
    timer = reload;
    return true;
}

// While gone, the layer waits and then re-enters with its draws in the order
// wait, y, choice, drawing nothing that frame; otherwise it drifts and shows.
void StepCloudLayer(CloudLayer& layer, const CloudRule& rule) {
    if (layer.x <= rule.goneAt) {
        const int old = layer.wait;
        layer.wait = old - 1;
        if (old >= 0) return;
        layer.wait = rule.waitMax < 0 ? rule.waitBase : PickRandomNumber(rule.waitMax) + rule.waitBase;
        layer.x = kCloudEntryX;
        layer.y = rule.yMax < 0 ? rule.yBase : PickRandomNumber(rule.yMax) + rule.yBase;
        if (rule.choiceMax >= 0) {
            const int outcome = rule.outcomes[PickRandomNumber(rule.choiceMax)];
            if (outcome == kSkip) {
                layer.x = rule.skipTo;
            } else if (outcome != kKeep) {
                layer.picture = CloudPictures[outcome - 1];
            }
        }
        return;
    }
    const int picture = rule.fixedCloud > 0 ? CloudPictures[rule.fixedCloud - 1] : layer.picture;
    if (rule.drawFirst) {
        DrawImageAtPoint(layer.x, layer.y, picture, 1);
        layer.x -= 1;
        return;
    }
    if (rule.stepReload == kEveryFrame || CountDown(layer.step, rule.stepReload)) layer.x -= 1;
    DrawImageAtPoint(layer.x, layer.y, picture, 1);
}

void RunChatter(int stage) {
    if (StageFrame <= kChatterLastFrame[stage]) StageChatter();
}

// One drop of rain: a spent drop comes back from above the screen, then every
// drop falls, leaving the screen after one last draw.
void StepRainDrop(RainDrop& drop, int speedMax, int speedBase) {
    if (drop.active == 0) {
        drop.active = 1;
        drop.x = PickRandomNumber(1035);
        drop.y = 20 - PickRandomNumber(100);
        const int speed = PickRandomNumber(speedMax) + speedBase;
        drop.stepX = speed;
        drop.stepY = speed;
    }
    drop.x -= drop.stepX;
    drop.y += drop.stepY;
    if (drop.x < 0 || drop.y > 480) drop.active = 0;
    DrawImageAtPoint(drop.x, drop.y, RainDropPicture, 1);
}

// Stage 2's cloud band: each copy shows while bandX is inside its window.
struct BandCopy {
    int offset;
    int lowest;    // shown while bandX >= lowest
    int highest;   // and bandX <= highest
};
constexpr int kNoUpperLimit = 1 << 30;
constexpr BandCopy kStage2Band[] = {
    {0, -630, kNoUpperLimit},
    {500, -1130, kNoUpperLimit},
    {1100, -1730, kNoUpperLimit},
    {1600, -2230, -900},
    {2300, -2930, -1600},
};

// Stage 3's cloud band, drawn in this order while bandX >= lowest.
struct RainBandCopy {
    int cloud;
    int offset;
    int lowest;
};
constexpr RainBandCopy kStage3Band[] = {
    {3, -50, -580}, {2, -50, -580}, {2, 250, -880}, {3, 350, -980}, {3, 700, -1330},
    {3, 1000, -1630}, {2, 1000, -1630}, {2, 1300, -1930}, {3, 1400, -2030},
};

// The lightning: a wait, then 22 frames of flash that blink the picture in
// yellow every 4th frame. The state at the start of the frame decides which.
void StepLightning() {
    if (flashOn == 0) {
        if (CountDown(lightningTimer, 20)) {
            flashOn = 1;
            flashX = PickRandomNumber(560) + 20;
            flashY = PickRandomNumber(350) + 30;
        }
        return;
    }
    const int old = lightningTimer;
    lightningTimer = old - 1;
    if (old < 0) {
        lightningTimer = PickRandomNumber(600) + 600;
        flashOn = 0;
    }
    if (CountDown(blinkTimer, 2)) {
        SetDrawTint(255, 255, 0);
        DrawImageAtPoint(flashX, flashY, LightningPicture, 1);
        SetDrawTint(255, 255, 255);
    }
}

constexpr int kStage4BossPart = 11980;   // past this frame the stage 4 sky empties

}  // namespace

void DrawStage1Background() {
    DrawImageAtPoint(0, 0, BackPicture, 1);
    if (Paused != 0) {
        DrawImageAtPoint(starScroll / 3, 0, StarPicture, 1);
        DrawImageAtPoint(Stage1Cloud.x, 0, Stage1Cloud.picture, 1);
        return;
    }
    starScroll -= 1;
    if (starScroll <= -2388) starScroll = 0;
    DrawImageAtPoint(starScroll / 3, 0, StarPicture, 1);
    StepCloudLayer(Stage1Cloud, kStage1Cloud);
    RunChatter(0);
}

void DrawStage2Background() {
    DrawRectangle(0, 0, 640, 480, PackColour(49, 49, 49), 1);
    if (CountDown(moonTimer, 150)) moonX -= 1;
    DrawImageAtPoint(moonX, 0, MoonPicture, 1);
    if (CountDown(bandTimer, 6)) bandX -= 1;
    for (const BandCopy& copy : kStage2Band) {
        if (bandX >= copy.lowest && bandX <= copy.highest) DrawImageAtPoint(bandX + copy.offset, 0, CloudPictures[2], 1);
    }
    RunChatter(1);
}

void DrawStage2Foreground() { StepCloudLayer(Stage2FrontCloud, kStage2FrontCloud); }

void DrawStage3Background() {
    DrawRectangle(0, 0, 640, 480, PackColour(34, 38, 53), 1);
    StepLightning();
    for (RainDrop& drop : BackRain) StepRainDrop(drop, 3, 4);
    if (CountDown(bandTimer, 16)) bandX -= 1;
    for (const RainBandCopy& copy : kStage3Band) {
        if (bandX >= copy.lowest) DrawImageAtPoint(bandX + copy.offset, 0, CloudPictures[copy.cloud - 1], 1);
    }
    StepCloudLayer(Stage3PassingCloud, kStage3PassingCloud);
    RunChatter(2);
}

void DrawStage3Foreground() {
    StepCloudLayer(Stage3FrontCloudA, kStage3FrontCloudA);
    StepCloudLayer(Stage3FrontCloudB, kStage3FrontCloudB);
    for (RainDrop& drop : FrontRain) StepRainDrop(drop, 1, 7);
}

void DrawStage4Background() {
    DrawRectangle(0, 0, 640, 480, PackColour(34, 38, 53), 1);
    if (StageFrame <= kStage4BossPart) {
        starScroll -= 1;
        if (starScroll <= -3460) starScroll = 0;
        DrawImageAtPoint(starScroll / 5, 0, StarPicture, 1);
        DrawImageAtPoint(400, 0, MoonPicture, 1);
        StepCloudLayer(Stage4LayerA, kStage4LayerA);
        StepCloudLayer(Stage4LayerB, kStage4LayerB);
        StepCloudLayer(Stage4LayerC, kStage4LayerC);
    } else {
        // The boss's sky: the clouds drift off for good, the stars stop.
        CloudLayer* const layers[] = {&Stage4LayerA, &Stage4LayerB, &Stage4LayerC};
        for (CloudLayer* layer : layers) {
            DrawImageAtPoint(layer->x, layer->y, layer->picture, 1);
            layer->x -= 1;
        }
        DrawImageAtPoint(starScroll / 5, 0, StarPicture, 1);
        DrawImageAtPoint(400, 0, MoonPicture, 1);
    }
    RunChatter(3);
}

void DrawStage5Background() {
    DrawImageAtPoint(0, 0, BackPicture, 1);
    StepCloudLayer(Stage5LayerA, kStage5LayerA);
    StepCloudLayer(Stage5LayerB, kStage5LayerB);
    StepCloudLayer(Stage5LayerC, kStage5LayerC);
    RunChatter(4);
}

void ResetBackgroundsToStart() {
    for (CloudLayer* layer : {&Stage1Cloud, &Stage2FrontCloud, &Stage3PassingCloud, &Stage3FrontCloudA,
                              &Stage3FrontCloudB, &Stage4LayerA, &Stage4LayerB, &Stage4LayerC, &Stage5LayerA,
                              &Stage5LayerB, &Stage5LayerC}) {
        *layer = {};
    }
    for (RainDrop& d : BackRain) d = {};
    for (RainDrop& d : FrontRain) d = {};
    starScroll = 0;
    moonX = moonTimer = 0;
    bandX = bandTimer = 0;
    flashOn = 0;
    lightningTimer = blinkTimer = flashX = flashY = 0;
}
