"""One tab plays at a time: two and three tabs of one browser opened, played,
switched, taken over with "Play here" and closed, and no quilt or point lost;
with the browser's locks, and with its messages between tabs where it has no
locks (as over plain HTTP from another host)."""
import time
import unittest

from test_web_saves import board_of, to_play
from web_page import BrowserTest, Page

# The browser as one without Web Locks, before the page's scripts run.
NO_LOCKS_SCRIPT = "delete Navigator.prototype.locks;"
# A tab whose "here" reaches the others a second and a half late, and what it
# says after that later still, as a slow tab's words come: in order.
SLOW_ANSWERS_SCRIPT = """(() => {
  const post = BroadcastChannel.prototype.postMessage;
  let said = Promise.resolve();
  BroadcastChannel.prototype.postMessage = function (message) {
    const wait = message && message.here ? 1500 : 0;
    said = said.then(() => new Promise((done) => setTimeout(done, wait))).then(() => post.call(this, message));
  };
})();"""
# A tab that hears "Play here" three seconds late (longer than the tab it was
# pressed in waits before it asks again), and keeps nothing before that.
SLOW_HAND_OVER_SCRIPT = """(() => {
  Object.defineProperty(document, "visibilityState", { get: () => "visible" });
  const slot = Object.getOwnPropertyDescriptor(BroadcastChannel.prototype, "onmessage");
  Object.defineProperty(BroadcastChannel.prototype, "onmessage", {
    configurable: true,
    get() { return slot.get.call(this); },
    set(hear) {
      slot.set.call(this, (event) => event.data && event.data.take ? setTimeout(() => hear(event), 3000) : hear(event));
    },
  });
})();"""
# Keeps the kinds of message a tab sends (window.sent_).
SENT_MESSAGES_SCRIPT = """(() => {
  const post = BroadcastChannel.prototype.postMessage;
  window.sent_ = [];
  BroadcastChannel.prototype.postMessage = function (message) {
    window.sent_.push(...Object.keys(message || {}));
    post.call(this, message);
  };
})();"""

NOTICE_SHOWN_JS = "return !document.getElementById('elsewhere').hidden && !TesselorPage.running"
# A hand-over passes through a tab in the background, whose timers the browser
# may slow down: it is waited for generously.
HAND_OVER_WAIT = 90
# Two tabs without locks that both start settle which plays on within moments.
SETTLED = 5


class TabsTest(BrowserTest):
    browser_options = {}  # a browser of its own: the tests open and close its tabs
    scripts = ()  # before the page's own, in every tab

    def tearDown(self):
        """One tab left, on no page of the site."""
        handles = self.driver.window_handles
        for handle in handles[1:]:
            self.driver.switch_to.window(handle)
            self.driver.close()
        self.driver.switch_to.window(handles[0])
        self.driver.get("about:blank")

    def tab(self, new, scripts=()):
        if new:
            self.driver.switch_to.new_window("tab")
        page = Page(self.driver, self.server)
        for script in self.scripts + scripts:
            page.inject(script)
        page.handle = self.driver.current_window_handle
        return page

    def open_tab(self, scripts=()):
        page = self.tab(new=True, scripts=scripts)
        self.driver.get(page.address())
        page.wait_until(lambda: page.script("return typeof TesselorPage === 'object'"),
                        what="the page")
        return page

    def to(self, page):
        self.driver.switch_to.window(page.handle)
        return page

    def elsewhere(self, page):
        self.to(page)
        return page.wait_until(lambda: page.script(NOTICE_SHOWN_JS), HAND_OVER_WAIT,
                               what="the other tab's notice")

    def play_here(self, page):
        self.to(page)
        page.script("document.getElementById('playhere').click()")
        if self.scripts:  # without locks a tab too slow to let go may play on a moment
            self.assertIs(self.wait_for_a_player([page]), page)
        page.wait_until(lambda: page.script("return TesselorPage.running"), HAND_OVER_WAIT,
                        what="the game")
        to_play(page)

    def status(self, page):
        """The play screen's first line: the quilt's number and its points."""
        return page.read().text(1)

    def test_one_tab_plays_at_a_time_and_no_quilt_or_move_is_lost(self):
        first = self.tab(new=False)
        first.forget_storage()
        first.open()
        if self.scripts:
            self.assertIsNone(first.script("return navigator.locks"))
        to_play(first)
        first.move("U")
        second = self.open_tab()
        self.elsewhere(second)
        self.assertEqual(second.script("return document.getElementById('elsewhere').textContent")
                         .split("\n")[0].strip(), "TESSELOR is open in another tab")
        self.play_here(second)  # the first tab saves as a hang-up does, then lets go
        self.elsewhere(first)
        self.to(second)
        second.press(">")  # this quilt given up: the second is played
        second.wait_for_text(3, "NO MATCH")
        second.press("\ue007")
        second.wait_for_text(1, "QUILT # 2")
        second.wait_idle()
        board = board_of(second)
        second.move("R")
        moved, status = board_of(second), self.status(second)
        self.assertNotEqual(moved, board)
        third = self.open_tab()
        self.elsewhere(third)
        # The second tab closes, saving as it does: a waiting tab takes the game
        # up by itself, and the other goes on waiting.
        self.to(second)
        self.driver.close()
        waiting = [first, third]
        player = self.wait_for_a_player(waiting)
        waiting.remove(player)
        self.elsewhere(waiting[0])
        self.to(player)
        to_play(player)
        self.assertEqual((board_of(player), self.status(player)), (moved, status))
        self.play_here(waiting[0])
        self.assertEqual((board_of(waiting[0]), self.status(waiting[0])), (moved, status))
        self.to(waiting[0]).move("L")
        moved, status = board_of(waiting[0]), self.status(waiting[0])
        self.play_here(player)
        self.assertEqual((board_of(player), self.status(player)), (moved, status))
        self.elsewhere(waiting[0])
        self.to(waiting[0])
        self.driver.close()
        self.to(player)

    def test_play_here_gives_the_game_to_the_tab_it_was_pressed_in(self):
        first = self.tab(new=False)
        first.forget_storage()
        first.open()
        to_play(first)
        first.move("U")
        moved = board_of(first)
        second = self.open_tab()
        self.elsewhere(second)
        third = self.open_tab()  # waits behind the second
        self.elsewhere(third)
        self.play_here(third)
        self.assertEqual(board_of(third), moved)
        self.elsewhere(first)
        self.assertTrue(self.to(second).script(NOTICE_SHOWN_JS), "the second tab took the game")

    def wait_for_a_player(self, pages):
        """The one of these tabs whose game starts and goes on. Without locks two
        waiting tabs may both start, and one of them then gives way: the tab is
        taken only once it alone has played for a while."""
        seen = {"page": None, "since": 0.0}

        def plays_on():
            playing = []
            for page in pages:
                self.to(page)
                if page.script("return TesselorPage.running"):
                    playing.append(page)
            if len(playing) != 1 or playing[0] is not seen["page"]:
                seen.update(page=playing[0] if len(playing) == 1 else None, since=time.monotonic())
                return None
            return seen["page"] if time.monotonic() - seen["since"] >= SETTLED else None
        return pages[0].wait_until(plays_on, HAND_OVER_WAIT, what="a waiting tab to play")


class FirstLockTest(BrowserTest):
    """The page asks for the lock of the folder played last before its scripts
    have loaded; the game it starts holds that lock, and no other."""

    def test_the_game_holds_the_lock_of_its_own_folder_alone(self):
        page = Page(self.driver, self.server)
        page.forget_storage()
        page.open()
        held = "return navigator.locks.query().then((locks) => locks.held.map((l) => l.name))"
        # The last folder played is remembered, but its quilts are gone: the shipped ones play.
        for chosen in [None, "own-0badf00d-1"]:
            with self.subTest(chosen=chosen):
                if chosen:
                    page.script("localStorage.setItem('tesselor:chosen', arguments[0])", chosen)
                page.reload()
                self.assertEqual(page.script("return TesselorPage.choice.folder"), "shipped")
                page.wait_until(lambda: page.script(held) == ["tesselor/shipped"],
                                what="the shipped quilts' lock alone")


class TabsWithoutLocksTest(TabsTest):
    scripts = (NO_LOCKS_SCRIPT,)

    def test_of_two_tabs_that_both_play_the_later_gives_way_and_nothing_is_lost(self):
        first = self.tab(new=False, scripts=(SLOW_ANSWERS_SCRIPT,))
        first.forget_storage()
        first.open()
        to_play(first)
        first.move("U")
        second = self.open_tab(scripts=(SENT_MESSAGES_SCRIPT,))  # no answer in time: it plays
        self.elsewhere(second)  # until the answer comes
        self.assertIn("here", second.script("return window.sent_"), "the second tab played")
        self.to(first).move("R")
        moved = board_of(first)
        self.play_here(second)
        self.assertEqual(board_of(second), moved)
        self.elsewhere(first)

    def test_a_tab_slow_to_hand_over_loses_no_move_to_play_here(self):
        first = self.tab(new=False, scripts=(SLOW_ANSWERS_SCRIPT, SLOW_HAND_OVER_SCRIPT))
        first.forget_storage()
        first.open()
        to_play(first)
        second = self.open_tab()
        self.elsewhere(second)
        self.to(first).move("U")
        moved = board_of(first)
        # The second tab asks again before the first has let go, and the first
        # answers too late: both play a moment, and the game the first saves goes on.
        self.play_here(second)
        self.assertEqual(board_of(second), moved)
        self.elsewhere(first)


if __name__ == "__main__":
    unittest.main()
