// The browser platform's calls into the page (web_page.cpp). The page's own
// script (web/quarn-page.js) sets the Module hooks; without them the calls do
// nothing.
mergeInto(LibraryManager.library, {
  quarn_page_frame_done: function (steps) {
    if (Module.quarnFrameDone) Module.quarnFrameDone(steps);
  },
  quarn_page_hidden: function () {
    if (Module.quarnPageHidden) Module.quarnPageHidden();
  },
  quarn_page_game_ended: function () {
    if (Module.quarnGameEnded) Module.quarnGameEnded();
  },
  quarn_page_launch_failed: function () {
    if (Module.quarnLaunchFailed) Module.quarnLaunchFailed();
  },
  quarn_page_content_pending: function () {
    return Module.quarnContentPending && Module.quarnContentPending() ? 1 : 0;
  },
  // The opened page gets no handle back to the game's page.
  quarn_page_open: function (address) {
    var opened = window.open(UTF8ToString(address), "_blank");
    if (!opened) return 0;
    opened.opener = null;
    return 1;
  },
});
