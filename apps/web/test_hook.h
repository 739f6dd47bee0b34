#pragma once
// window.escapeTest, for the browser test: reads the game by name, says where a clip is on
// the page so that a test can tap it, and gives an item as a pickup would. Installed only
// when the page's address carries "?test".
namespace apps {
class WebApp;
void installTestHook(WebApp& app);
}  // namespace apps
