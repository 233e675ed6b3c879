#pragma once
// The game's one palette (docs/visual-style.md explains where each colour goes).
// Every screen, track and effect picks from here so the game reads as one piece.
#include "platform/render/Color.hpp"

namespace sl::gfx::palette {

// Day sky (mode 1) and its haze.
inline constexpr glm::vec4 SkyTop = hex(0x2E7FD6);
inline constexpr glm::vec4 SkyHorizon = hex(0xBDE5F8);
inline constexpr glm::vec4 SkyBottom = hex(0xDDEFF5);
inline constexpr glm::vec4 SunLight = hex(0xFFF4DE);
inline constexpr glm::vec4 Cloud = hex(0xFFFFFF);
inline constexpr glm::vec4 HillsFar = hex(0x8DBFDB);
inline constexpr glm::vec4 HillsNear = hex(0x5FB57E);

// Sunset sky (mode 2).
inline constexpr glm::vec4 SunsetTop = hex(0x33367A);
inline constexpr glm::vec4 SunsetHorizon = hex(0xFFAA66);
inline constexpr glm::vec4 SunsetBottom = hex(0xF3C79B);
inline constexpr glm::vec4 SunsetLight = hex(0xFFC98F);
inline constexpr glm::vec4 SunsetCloud = hex(0xF59A8C);
inline constexpr glm::vec4 SunsetHillsFar = hex(0xC27F8E);
inline constexpr glm::vec4 SunsetHillsNear = hex(0x7E4F74);

// Track and scenery.
inline constexpr glm::vec4 Dirt = hex(0xE08A3C);
inline constexpr glm::vec4 DirtDark = hex(0xA9582B);
inline constexpr glm::vec4 DirtDeep = hex(0x7A3D22);
inline constexpr glm::vec4 Grass = hex(0x7CC94E);
inline constexpr glm::vec4 GrassDark = hex(0x4F9B3A);
inline constexpr glm::vec4 Rock = hex(0x8E9AAB);
inline constexpr glm::vec4 Wood = hex(0xB97A47);
inline constexpr glm::vec4 RampRed = hex(0xE9483F);
inline constexpr glm::vec4 RampWhite = hex(0xF4F1EA);

// Bike and rider.
inline constexpr glm::vec4 BikeRed = hex(0xE63B2E);
inline constexpr glm::vec4 BikeBlue = hex(0x2F6FE4);
inline constexpr glm::vec4 BikeGreen = hex(0x35B34A);
inline constexpr glm::vec4 Chrome = hex(0xC9D1DB);
inline constexpr glm::vec4 Tyre = hex(0x2A2B30);
inline constexpr glm::vec4 RiderSuit = hex(0x34508F);

// Accents: stars, coins, rewards.
inline constexpr glm::vec4 Accent = hex(0xFFC928);
inline constexpr glm::vec4 AccentDark = hex(0xE0930F);
inline constexpr glm::vec4 StarEmpty = hex(0x4A5676);

// UI surfaces and text.
inline constexpr glm::vec4 Panel = hex(0x1D2942, 0.94f);
inline constexpr glm::vec4 PanelRaised = hex(0x2A3A5C);
inline constexpr glm::vec4 PanelBorder = hex(0x3E5380);
inline constexpr glm::vec4 Card = hex(0xFFFFFF);
inline constexpr glm::vec4 Scrim = hex(0x0B1222, 0.55f);
inline constexpr glm::vec4 Shadow = hex(0x0B1222, 0.40f);
inline constexpr glm::vec4 Text = hex(0xFFFFFF);
inline constexpr glm::vec4 TextMuted = hex(0xAEBBD4);
inline constexpr glm::vec4 TextDark = hex(0x1D2942);
inline constexpr glm::vec4 TextOutline = hex(0x13203A);

// Buttons: the top colour; the bottom of the gradient is the *Low twin.
inline constexpr glm::vec4 ButtonPrimary = hex(0x45CC5F);
inline constexpr glm::vec4 ButtonPrimaryLow = hex(0x2A9C45);
inline constexpr glm::vec4 ButtonSecondary = hex(0x4593FF);
inline constexpr glm::vec4 ButtonSecondaryLow = hex(0x2B69D6);
inline constexpr glm::vec4 ButtonDanger = hex(0xF5574C);
inline constexpr glm::vec4 ButtonDangerLow = hex(0xC93A35);
inline constexpr glm::vec4 ButtonNeutral = hex(0xEEF2F7);
inline constexpr glm::vec4 ButtonNeutralLow = hex(0xC8D1DE);
inline constexpr glm::vec4 ButtonDisabled = hex(0x6B7690);

}  // namespace sl::gfx::palette

namespace sl::gfx::typescale {

// Text sizes in reference pixels (1280x720 canvas); DejaVu Sans Bold unless noted.
inline constexpr float Title = 72.0f;
inline constexpr float Heading = 44.0f;
inline constexpr float Hud = 40.0f;
inline constexpr float Button = 32.0f;
inline constexpr float Body = 24.0f;     // DejaVu Sans (regular)
inline constexpr float Caption = 18.0f;  // DejaVu Sans (regular)

}  // namespace sl::gfx::typescale

namespace sl::gfx::metrics {

// Touch targets and shapes in reference pixels.
inline constexpr float MinTouch = 96.0f;  // no tappable thing is smaller
inline constexpr float ButtonHeight = 104.0f;
inline constexpr float ButtonRadius = 26.0f;
inline constexpr float IconButton = 104.0f;
inline constexpr float PanelRadius = 32.0f;
inline constexpr float Margin = 32.0f;  // from screen edges
inline constexpr float Gap = 20.0f;     // between siblings
inline constexpr float ShadowOffset = 6.0f;
inline constexpr float ShadowBlur = 18.0f;

}  // namespace sl::gfx::metrics
