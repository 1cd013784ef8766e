// The game's state as a fresh process starts it: every global of the game's
// areas back at its program-start value, so a test run after others in one
// process starts where a test run alone starts. What play carries between
// battles is the game's own reset; this adds what that one keeps on purpose
// (loadout, settings, scenes, menus, talk, handles) and test hooks. A global
// added to an area's header belongs in one of the two.
#include "support/program_start.h"

#include <unistd.h>

#include <cstddef>

#include "battle/battle_frame.h"
#include "battle/battle_setup.h"
#include "battle/enemies/bosses.h"
#include "battle/enemies/enemy_pool.h"
#include "battle/fairies/fairy.h"
#include "battle/heroine/heroine.h"
#include "battle/heroine/shots.h"
#include "battle/hit_tests.h"
#include "battle/items.h"
#include "battle/stages/backgrounds.h"
#include "battle/stages/stage_loaders.h"
#include "battle/stages/tutorial.h"
#include "battle/voices.h"
#include "flow/battle_flow.h"
#include "flow/ending.h"
#include "flow/pause_menu.h"
#include "flow/play_reset.h"
#include "frame/demo.h"
#include "frame/fades.h"
#include "frame/menu_sounds.h"
#include "frame/random.h"
#include "frame/regular_file.h"
#include "frame/scene.h"
#include "frame/settings.h"
#include "menus/free_mode.h"
#include "menus/options.h"
#include "menus/select.h"
#include "menus/title.h"
#include "platform/kit.h"
#include "talk/talk.h"

namespace {

// Assigns a value-initialized T: 0 for numbers, false for bools, nullptr for pointers, and for a
// class type whatever T{} builds, default member initializers included.
template <typename T>
void Zero(T& value) {
    value = T{};
}
// An array can't be assigned with `=`, so each element goes through Zero again; an element that is
// itself an array picks this overload once more, e.g. a [3][4] table takes three inner calls and
// twelve scalar assignments.
template <typename T, std::size_t N>
void Zero(T (&values)[N]) {
    for (T& v : values) Zero(v);
}

}  // namespace

// The named resets run first and the direct assignments after them, so any global that both touch
// ends at the value set here. The test beside this file collects every writable global declared in
// the game's headers outside a platform directory, and fails if a name appears in neither this
// body nor a reset that it reaches.
void ResetGameToProgramStart() {
    // What play carries between battles, the same reset a demo starts with.
    // It keeps the loadout, the key masks and the heroine's pictures: cleared below.
    ResetPlayToStart();
    // The test beside this file expects DemoActive 0, DemoModeAtStart 1 and DemoPickOverride 0
    // once the reset is done, and no longer gets back, at a later demo's end, the player's
    // settings a demo was holding.
    ResetDemoToProgramStart();
    // The test expects EndingPass back at 0 after this.
    ResetEnding();
    ResetRandomToProgramStart();

    // battle/battle_frame.h
    Zero(BattleFrameTrace);
    // battle/battle_setup.h
    Zero(StatusFramePictures);
    Zero(HpBarPictures);
    Zero(SpUnitIcons);
    Zero(BossBarPictures);
    Zero(GaugeBarPicture);
    Zero(BombIconPicture);
    Zero(BossBarFramePicture);
    Zero(PickupPictures);
    Zero(HitFlashPictures);
    Zero(SkillAuraPictures);
    Zero(EndPictures);
    Zero(NumberPictures);
    Zero(PauseMenuPictures);
    Zero(ContinuePictures);
    Zero(FlashPicture);
    Zero(EvasionPicture);
    Zero(EnemyHitSound);
    Zero(EnemyDieSound);
    Zero(SkillSelectSound);
    Zero(PowerUpItemSound);
    Zero(HealItemSound);
    Zero(GaugeItemSound);
    // battle/enemies/bosses.h
    Zero(Boss1Pictures);
    Zero(Boss2Pictures);
    Zero(Boss3Pictures);
    Zero(Boss4Pictures);
    Zero(Boss5Pictures);
    Zero(BeamPictures);
    Zero(MinionPicture);
    Zero(Boss2TallPictures);
    // battle/enemies/enemy_pool.h
    Zero(EnemySheets);
    // battle/fairies/fairy.h
    Zero(FairySprites);
    Zero(SparklePictures);
    Zero(SkillIcons);
    Zero(CastPicture);
    Zero(SkillShotOrWavePictures);
    Zero(SkillPillarOrCrystalPictures);
    Zero(SkillSparkleOrShieldPictures);
    Zero(SkillBeamOrRingPicture);
    Zero(SkillSweepBeamPicture);
    // battle/heroine/heroine.h
    Zero(Heroine);
    Zero(StatusPortraits);
    Zero(BombSound);
    Zero(MetamorphosisSound);
    Zero(SpecialSound);
    Zero(HitSounds);
    // battle/heroine/shots.h
    Zero(ShotPictures);
    Zero(SubShotPictures);
    Zero(SupportUnitPicture);
    Zero(SupportFlashPictures);
    // battle/hit_tests.h
    Zero(ShotsIgnored);
    // battle/items.h
    Zero(ItemPictures);
    // battle/stages/backgrounds.h
    StageChatter = UpdateChatter;
    // battle/stages/stage_loaders.h
    Zero(PelletBulletPicture);
    Zero(SmallBulletPicture);
    Zero(PointedBulletPicture);
    Zero(BossBulletPicture);
    Zero(OrbBulletPicture);
    Zero(KiteBulletPicture);
    Zero(BackPicture);
    Zero(StarPicture);
    Zero(MoonPicture);
    Zero(CloudPictures);
    Zero(RainDropPicture);
    Zero(LightningPicture);
    // battle/stages/tutorial.h
    Zero(TutorialState);
    Zero(TutorialTimer);
    Zero(TutorialPanel);
    Zero(TutorialFramePicture);
    Zero(TutorialPanelPictures);
    Zero(TutorialCloudWait);
    Zero(TutorialCloudPicture);
    // battle/voices.h
    Zero(StartVoice);
    Zero(SoloClips);
    Zero(ClipTable);
    Zero(DamageVoices);
    Zero(PinchVoice);
    Zero(DeathVoice);
    Zero(SpecialVoice);
    Zero(BombVoice);
    Zero(MetamorphosisVoices);
    Zero(SkillVoices);
    // flow/battle_flow.h
    Zero(StageClearCountdown);
    Zero(ContinueCursor);
    // flow/ending.h
    Zero(EndingPictures);
    // frame/fades.h
    Zero(ScreenFadeInLevel);
    // The fade-out level and alpha start full at 255, not 0, so they are set by hand instead of
    // zeroed.
    ScreenFadeOutLevel = 255;
    Zero(PictureFadeInAlpha);
    PictureFadeOutAlpha = 255;
    // flow/pause_menu.h
    Zero(PauseCursor);
    // frame/random.h
    Zero(RandomNumberTrace);
    // frame/scene.h
    Zero(TopScene);
    Zero(BattleState);
    Zero(TitleState);
    Zero(TitleCountdown);
    Zero(BattleLeft);
    Zero(FreeMode);
    Zero(TutorialPending);
    Zero(StageIndex);
    Zero(StageSetIndex);
    Zero(TalkIndex);
    Zero(ContinueCount);
    Zero(TalkRequest);
    Zero(BossHold);
    Zero(StageClearShown);
    // The loadout that the play reset keeps between battles goes back to zero here.
    Zero(HeroineId);
    Zero(FairyId);
    Zero(SkillSlots);
    Zero(EquippedItem);
    // frame/settings.h
    SettingsFileSync = ::fsync;
    // SettingsFileSync and SettingsFileRead are hooks: they are pointed back at the system's fsync
    // and read rather than nulled, so whatever stood in them before the reset is gone.
    SettingsFileRead = ::read;
    Zero(SettingsFileKept);
    // frame/regular_file.h
    Zero(FailedSaves);
    // platform/kit.h: a tool's name, which the game's lines go under
    MessagePrefix = "vantrel";
    // The test's scan skips every header in a directory named platform, so nothing checks this
    // list against the kit's header: a global added there has to be listed here by hand.
    Zero(HeroinesAvailable);
    Zero(FairiesAvailable);
    Zero(FairyLevel);
    Zero(Difficulty);
    Zero(VoiceOn);
    Zero(WindowMode);
    // Key masks are among what the play reset keeps, so values a test leaves in them are cleared
    // only here.
    Zero(KeyMasks);
    Zero(KeyNumbers);
    Zero(BestStage);
    Zero(ItemUnlocked);
    Zero(StoryScores);
    Zero(StoryFairy);
    Zero(StoryDifficulty);
    Zero(FreeScores);
    Zero(FreeEntries);
    Zero(ClearCount);
    Zero(HeroineCounters);
    // menus/free_mode.h
    Zero(FreeModeLoaded);
    Zero(FreeRow);
    Zero(FreeColumn);
    Zero(FreeHeroineIcons);
    Zero(FreeFairyIcons);
    Zero(StageNames);
    Zero(FreeDigits);
    Zero(FreeRankLabels);
    Zero(FreeBack);
    Zero(FreeCursorFrame);
    Zero(StageThumbnails);
    Zero(LockedThumbnail);
    Zero(FreeTitle);
    Zero(FreeRankingTitle);
    // frame/menu_sounds.h
    Zero(CursorSound);
    Zero(DecideSound);
    Zero(CancelSound);
    Zero(ItemDecideSound);
    // menus/options.h
    Zero(OptionsLoaded);
    Zero(OptionTab);
    Zero(SettingsPageActive);
    Zero(SettingsRow);
    Zero(KeyAssignStep);
    Zero(DifficultyChoice);
    Zero(VoiceChoice);
    Zero(WindowChoice);
    Zero(DifficultyPictures);
    Zero(KeyPictures);
    Zero(OptionTabs);
    Zero(ScreenModePictures);
    Zero(VoicePictures);
    Zero(ScoreRankLabels);
    Zero(ScoreFairyIcons);
    Zero(ScoreDigits);
    Zero(ScoreDifficultyPictures);
    Zero(OptionsBack);
    Zero(ScoreBack);
    Zero(CreditsPicture);
    // menus/select.h
    Zero(SelectState);
    Zero(HeroineCursor);
    Zero(FairyCursor);
    Zero(SkillCursor);
    Zero(SkillSlotCursor);
    Zero(ItemCursor);
    Zero(LeftArrowKicked);
    Zero(RightArrowKicked);
    Zero(ArrowKickCountdown);
    Zero(PrologueStep);
    Zero(SelectedSkillSlot);
    Zero(BodySheets);
    Zero(SelectFrame);
    Zero(StatBarPicture);
    Zero(FairyPortraits);
    Zero(SkillPictures);
    Zero(SelectSkillIcons);
    Zero(FairyWritings);
    Zero(PrologueBack);
    Zero(PrologueOpening);
    Zero(ProloguePictures);
    Zero(SelectArrows);
    Zero(NamePlates);
    Zero(ItemIcons);
    // menus/title.h
    Zero(TitleMenuCursor);
    Zero(TitleMenuFading);
    Zero(LogoState);
    Zero(LogoTimer);
    Zero(LogoPicture);
    Zero(TitlePicture);
    Zero(TitleBackdrop);
    Zero(TitleMenuWords);
    // talk/talk.h
    Zero(TalkLineTable);
    Zero(TalkWindowRows);
    Zero(TalkState);
    Zero(TalkStep);
    Zero(TalkLineIndex);
    Zero(TalkRowCursor);
    Zero(TalkAdvance);
    Zero(TalkLineShown);
    Zero(TalkShownOnce);
    Zero(TalkPortraitLeft);
    Zero(TalkPortraitRight);
    Zero(TalkWindowPicture);
    Zero(TalkFont);
    Zero(TalkPauseCounter);
    OptionChoicesTaken = false;
    // Set false alongside the TalkFont zeroed above, so both start from their program-start state
    // together.
    TalkFontMade = false;
}
