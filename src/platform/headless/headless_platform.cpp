/*
 * Simulates a window system in memory: windows, timers, clocks, message queues and common dialogs
 * are plain state that a test sets up and reads back. The platform owns the windows, and Destroy
 * unwinds a window tree and lets Forget drop the references the platform holds. Input and time
 * advance only when a test calls for it; handlers then run inside that call and may destroy the
 * window, which is why the input methods look it up again between events. Dialog calls log the
 * request and take prepared answers, and painting records draw calls instead of pixels.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <chrono>

namespace nbx {
namespace {

// Moves a calendar time on by ms milliseconds (proleptic Gregorian, no leap seconds).
void AddMilliseconds(SystemTime& t, uint64_t ms) {
    // Returning early also leaves the fields, day of week included, exactly as they were set.
    if (ms == 0) return;
    // Years are counted from March, so a leap day falls at the end of its year; January and
    // February belong to the year before.
    const int64_t y0 = t.year - (t.month <= 2 ? 1 : 0);
    const int64_t era = (y0 >= 0 ? y0 : y0 - 399) / 400;
    const int64_t yoe = y0 - era * 400;
    const int64_t mp = t.month > 2 ? t.month - 3 : t.month + 9;
    // Day number within the 400-year era. For 2026-01-01, y0 is 2025, era 5, yoe 25 and mp 10, so
    // doe is 9125 + 6 - 0 + 306 + 1 - 1 = 9437 and days below becomes 730485 + 9437 - 719468 =
    // 20454.
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + (153 * mp + 2) / 5 + t.day - 1;
    int64_t days = era * 146097 + doe - 719468;  // since 1970-01-01
    int64_t dayMs = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.milliseconds +
                    static_cast<int64_t>(ms);
    // Carries whole days out of the time of day: 23:59:59.500 plus 1000 ms is 86400500, which
    // gives one more day and 00:00:00.500.
    days += dayMs / 86400000;
    dayMs %= 86400000;
    t.milliseconds = static_cast<int>(dayMs % 1000);
    t.second = static_cast<int>(dayMs / 1000 % 60);
    t.minute = static_cast<int>(dayMs / 60000 % 60);
    t.hour = static_cast<int>(dayMs / 3600000);
    // The remainder can be negative for days before 1970; adding 11, which is 4 + 7, keeps the sum
    // positive. Day 20454 divides evenly by 7 and gives 4, a Thursday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday (4)
    // From here the day count is turned back into a date by the reverse of the steps above.
    const int64_t z = days + 719468;
    const int64_t e = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t de = z - e * 146097;
    // The correction terms take out the leap days before dividing by 365, so the last day of a
    // leap year does not spill into the next year.
    const int64_t ye = (de - de / 1460 + de / 36524 - de / 146096) / 365;
    const int64_t dy = de - (365 * ye + ye / 4 - ye / 100);
    const int64_t m = (5 * dy + 2) / 153;
    t.day = static_cast<int>(dy - (153 * m + 2) / 5 + 1);
    t.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    // Uses the month just computed, so it must come after it: January and February move back to
    // the following calendar year.
    t.year = static_cast<int>(ye + e * 400 + (t.month <= 2 ? 1 : 0));
}

}  // namespace

// ---------------------------------------------------------------- windows

HeadlessWindow::HeadlessWindow(HeadlessPlatform& p, WindowKind k, HeadlessWindow* par, int windowId,
                               const Rect& r, unsigned s, std::string title)
    : platform(p),
      kind(k),
      parent(par),
      id(windowId),
      rect(r),
      style(s),
      visible((s & kStyleVisible) != 0),
      text(std::move(title)) {
    // Only main windows have a window menu, and it starts with Close alone.
    if (kind == WindowKind::Main) systemMenu.push_back(WindowCloseItem());
}

// Children go first, each removing itself from this window's list, which is what ends the loop.
// The handler then hears OnDestroy while the window is still registered and attached to its
// parent.
void HeadlessWindow::Destroy() {
    while (!children.empty()) children.back()->Destroy();
    if (handler) handler->OnDestroy();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // No member may be touched after this call.
    platform.Forget(this);  // deletes this
}

// Unless positions are known, a main window reports its true size at the origin: {100, 50, 500,
// 350} becomes {0, 0, 400, 300}.
Rect HeadlessWindow::WindowRect() const {
    if (kind != WindowKind::Main || platform.windowPositionsKnown) return rect;
    return {0, 0, rect.Width(), rect.Height()};
}

// The width comes from the ownFrameTitleWidth hook when a test has set one; otherwise, and for
// windows other than main ones, it is 0.
int HeadlessWindow::TitleFrameWidth() const {
    if (kind != WindowKind::Main || !platform.ownFrameTitleWidth) return 0;
    return platform.ownFrameTitleWidth(text);
}

void HeadlessWindow::Move(int x, int y, int width, int height, bool repaint) {
    // Compared before rect is overwritten. A move that keeps the size sends no OnSize.
    const bool resized = width != rect.Width() || height != rect.Height();
    rect = {x, y, x + width, y + height};
    if (repaint) Invalidate(true);
    if (resized && handler) handler->OnSize(kSizeRestored, width, height);
}

// Everything except kSwHide makes the window visible, so a minimised window still counts as
// visible.
void HeadlessWindow::Show(int showCommand) {
    visible = showCommand != kSwHide;
    minimised = showCommand == kSwShowMinimized;
    if (visible) Invalidate(true);
}

void HeadlessWindow::Invalidate(bool) {
    invalid = true;
    // Counts requests, not paints; Paint clears the flag but leaves the count.
    ++invalidations;
}

// The area is not kept: a partial request marks the whole window.
void HeadlessWindow::InvalidateRect(const Rect&, bool erase) {
    Invalidate(erase);
}

void HeadlessWindow::SetScrollRange(int minimum, int maximum, bool) {
    scrollMin = minimum;
    scrollMax = maximum;
    // The position is pulled into the new range. The inner max keeps the upper bound from falling
    // below the lower one, as std::clamp requires: a range of 0 to -1 pins the position at 0.
    scrollPos = std::clamp(scrollPos, scrollMin, std::max(scrollMin, scrollMax));
}

void HeadlessWindow::SetScrollPos(int position, bool) {
    scrollPos = std::clamp(position, scrollMin, std::max(scrollMin, scrollMax));
}

unsigned HeadlessWindow::SetTimer(unsigned timerId, unsigned milliseconds) {
    // Setting a timer that exists replaces it and starts its period afresh, so a window has at
    // most one timer per id.
    KillTimer(timerId);
    platform.timers.push_back({this, timerId, milliseconds, platform.nowMs + milliseconds});
    return timerId;
}

void HeadlessWindow::KillTimer(unsigned timerId) {
    auto& t = platform.timers;
    t.erase(std::remove_if(t.begin(), t.end(),
                           [&](const HeadlessPlatform::TimerEntry& e) {
                               return e.window == this && e.id == timerId;
                           }),
            t.end());
}

void HeadlessWindow::AddSystemMenuItems(const std::vector<MenuItem>& items) {
    // Inserted before the window system's Close item, as the real window menu has them.
    auto close = std::find_if(systemMenu.begin(), systemMenu.end(),
                              [](const MenuItem& m) { return m.command == kWindowCloseCommand; });
    // Without a Close item, as in windows that are not main ones, the search gives the end and the
    // items are simply appended.
    systemMenu.insert(close, items.begin(), items.end());
}

void HeadlessWindow::SetFocus() {
    HeadlessWindow* before = platform.focus;
    if (before == this) return;
    // The new owner is recorded before either handler runs, so HasFocus is already right inside
    // OnFocus(false).
    platform.focus = this;
    if (before && before->handler) before->handler->OnFocus(false);
    // The window losing focus may have moved it elsewhere in its handler; this window is then not
    // told it gained it.
    if (platform.focus == this && handler) handler->OnFocus(true);
}

bool HeadlessWindow::HasFocus() const {
    return platform.focus == this;
}

// A command may appear in the menu bar and the window menu, so both are updated; windows other
// than main ones ignore the call.
void HeadlessWindow::CheckMenuItem(int command, bool checked) {
    if (kind != WindowKind::Main) return;
    CheckMenuItems(menuBar, command, checked);
    CheckMenuItems(systemMenu, command, checked);
}

void HeadlessWindow::SetMenuItemKey(int command, const std::string& key) {
    if (kind != WindowKind::Main) return;
    NameMenuItemKeys(menuBar, command, key);
    NameMenuItemKeys(systemMenu, command, key);
}

void HeadlessWindow::EnableMenuItem(int command, bool enabled) {
    if (kind != WindowKind::Main) return;
    EnableMenuItems(menuBar, command, enabled);
    EnableMenuItems(systemMenu, command, enabled);
}

void HeadlessTooltip::AddTool(Window* button, const std::string& text) {
    tips[button] = text;
    // The text is also kept on the window itself, so it can be read without the tooltip object.
    if (auto* w = dynamic_cast<HeadlessWindow*>(button)) w->tooltip = text;
}

void HeadlessTooltip::UpdateTipText(Window* button, const std::string& text) {
    AddTool(button, text);
}

// ---------------------------------------------------------------- platform

HeadlessPlatform::HeadlessPlatform() {
    // The clocks start at a fixed moment, not the machine's time, and local time equals UTC until
    // a test changes it.
    localTime = {2026, 1, 4, 1, 12, 0, 0, 0};
    utcTime = localTime;
    unixSeconds = 1767268800;  // 2026-01-01 12:00:00 UTC
}

HeadlessPlatform::~HeadlessPlatform() = default;

Window* HeadlessPlatform::CreateWindow(WindowKind kind, Window* parent, int id, const Rect& rect,
                                       unsigned style, const std::string& title) {
    // The parent must be a window of this platform, or null for a top-level window.
    auto* par = static_cast<HeadlessWindow*>(parent);
    windows_.push_back(std::make_unique<HeadlessWindow>(*this, kind, par, id, rect, style, title));
    HeadlessWindow* w = windows_.back().get();
    // The parent's list does not own the child; windows_ does.
    if (par) par->children.push_back(w);
    return w;
}

Tooltip* HeadlessPlatform::CreateTooltip(Window*) {
    tooltips_.push_back(std::make_unique<HeadlessTooltip>());
    return tooltips_.back().get();
}

// Last step of Destroy. Queued commands, timers, focus and tooltips hold raw pointers to the
// window, so they are cleared before the erase from windows_ deletes it.
void HeadlessPlatform::Forget(HeadlessWindow* window) {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const TimerEntry& e) { return e.window == window; }),
                 timers.end());
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const Posted& p) { return p.window == window; }),
                  posted_.end());
    if (keyWindow == window) keyWindow = nullptr;
    if (focus == window) focus = nullptr;
    for (auto& t : tooltips_) t->tips.erase(window);
    windows_.erase(
        std::remove_if(windows_.begin(), windows_.end(),
                       [&](const std::unique_ptr<HeadlessWindow>& p) { return p.get() == window; }),
        windows_.end());
}

int HeadlessPlatform::MessageBox(Window* owner, const std::string& text, const std::string& caption,
                                 unsigned style) {
    boxes.push_back({text, caption, style, owner});
    if (whileBoxOpen) {
        const BoxRecord box = boxes.back();  // the hook may open boxes of its own
        whileBoxOpen(box);
    }
    // Read after the hook, so the hook can still supply the answer; boxes it opens itself take
    // theirs from the queue first.
    if (!boxAnswers.empty()) {
        const int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    // The low four bits choose the button set; other style flags do not affect the default answer.
    switch (style & 0xF) {
        case kMbYesNo:
        case kMbYesNoCancel:
            return kIdYes;
        case kMbRetryCancel:
            return kIdRetry;
        default:
            return kIdOk;
    }
}

bool HeadlessPlatform::SetClipboardText(const std::string& text) {
    if (clipboardFails) return false;
    clipboard = text;
    return true;
}

bool HeadlessPlatform::GetClipboardText(std::string& text) {
    // Fails until some text has been set. An empty text that was set counts as content, and on
    // failure the caller's string is untouched.
    if (clipboardFails || !clipboard) return false;
    text = *clipboard;
    return true;
}

int HeadlessPlatform::TrackPopupMenu(Window*, const std::vector<MenuItem>& items, int, int) {
    popups.push_back(items);
    // With no answer queued, 0 reports that nothing was chosen.
    if (popupAnswers.empty()) return 0;
    const int answer = popupAnswers.front();
    popupAnswers.pop_front();
    return answer;
}

bool HeadlessPlatform::OpenFileDialog(Window*, const FileDialogOptions& options,
                                      std::string& path) {
    fileDialogs.push_back(options);
    if (fileAnswers.empty()) return false;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    // An empty entry in the queue plays a cancelled dialog, as does an empty queue. The caller's
    // path is then left alone.
    if (!answer) return false;
    path = *answer;
    return true;
}

bool HeadlessPlatform::SaveFileDialog(Window* owner, const FileDialogOptions& options,
                                      std::string& path) {
    // Open and save dialogs share one log and one answer queue, so answers must be queued in the
    // order the dialogs appear.
    return OpenFileDialog(owner, options, path);
}

bool HeadlessPlatform::PickFont(Window*, LogFont& font, Colour* colour) {
    ++fontDialogs;
    if (!fontAnswer) return false;
    // The answer works on copies, so refusing the dialog leaves the caller's font and colour
    // unchanged. A caller without a colour passes null on to the answer.
    LogFont chosen = font;
    Colour chosenColour = colour ? *colour : 0;
    if (!fontAnswer(chosen, colour ? &chosenColour : nullptr)) return false;
    font = chosen;
    if (colour) *colour = chosenColour;
    return true;
}

bool HeadlessPlatform::PickColour(Window*, Colour& colour, Colour*) {
    ++colourDialogs;
    if (!colourAnswer) return false;
    Colour chosen = colour;
    if (!colourAnswer(chosen)) return false;
    colour = chosen;
    return true;
}

bool HeadlessPlatform::Launch(const std::string& program, const std::vector<std::string>& args) {
    launches.emplace_back(program, args);
    // The launchAnswer hook, when set, decides instead of the fixed launchSucceeds. The attempt is
    // logged either way.
    return launchAnswer ? launchAnswer(program) : launchSucceeds;
}

bool HeadlessPlatform::OpenDocument(const std::string& path) {
    openedDocuments.push_back(path);
    return openDocumentSucceeds;
}

// Does not block: it handles what is queued, including work added meanwhile, and returns the code
// last given to Quit.
int HeadlessPlatform::Run() {
    ProcessPosted();
    return quitCode;
}

void HeadlessPlatform::Quit(int code) {
    // Only noted here; ProcessPosted does not look at it, so work already queued still runs.
    quit = true;
    quitCode = code;
}

// The id must not be 0, which ProcessPosted takes as a request to close.
void HeadlessPlatform::PostCommand(Window* window, int id) {
    posted_.push_back({window, id});
}

void HeadlessPlatform::PostClose(Window* window) {
    posted_.push_back({window, 0});
}

// The task queue has its own mutex, so tasks may come from other threads. The queue of commands
// and closes has no lock and belongs to the thread that processes it.
void HeadlessPlatform::PostTask(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    tasksPosted_.notify_all();
}

// Waits without running anything; ProcessPosted does that. The condition is tested under the lock,
// so a task posted before the call returns true at once and a stray wake-up does not count.
bool HeadlessPlatform::WaitForTask(unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(tasksMutex_);
    return tasksPosted_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return !tasks_.empty(); });
}

// Window messages go before tasks, and the loop looks at them again after each task, so a command
// posted by a task runs before the next task. It returns only when both queues are empty.
void HeadlessPlatform::ProcessPosted() {
    for (;;) {
        if (!posted_.empty()) {
            // Copied and removed before dispatch, since the handler may post more or destroy
            // windows, which edits this queue.
            Posted p = posted_.front();
            posted_.pop_front();
            auto* w = static_cast<HeadlessWindow*>(p.window);
            if (p.id == 0) {
                CloseWindow(w);
            } else if (w->handler) {
                w->handler->OnCommand(p.id, 0);
            }
            continue;
        }
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(tasksMutex_);
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs outside the lock, so the task can call PostTask without deadlocking.
        task();
    }
}

// OnClose cannot keep the window open: Destroy follows whatever the handler does.
void HeadlessPlatform::CloseWindow(Window* window) {
    auto* w = static_cast<HeadlessWindow*>(window);
    if (w->handler) w->handler->OnClose();
    w->Destroy();
}

std::vector<DrawCall> HeadlessPlatform::Paint(Window* window) {
    auto* w = static_cast<HeadlessWindow*>(window);
    RecordingPainter painter(w->ClientRect());
    if (w->handler) w->handler->OnPaint(painter);
    // Cleared after painting, so an Invalidate made during OnPaint does not leave the window
    // marked.
    w->invalid = false;
    return std::move(painter.calls);
}

// The command goes to the parent's handler under the button's id. False means nothing was sent,
// because the button is hidden or has no parent with a handler.
bool HeadlessPlatform::Click(Window* button) {
    auto* w = static_cast<HeadlessWindow*>(button);
    if (!w->visible || !w->parent || !w->parent->handler) return false;
    w->parent->handler->OnCommand(w->id, 0);
    return true;
}

// A modal dialog blocks keys altogether. Otherwise a visible focused input window is asked first,
// and only a key it declines is translated into a command for keyWindow, with 0 meaning no
// command.
bool HeadlessPlatform::PressKey(const KeyStroke& key) {
    if (ModalActive()) return false;
    if (focus && (focus->style & kStyleInput) && focus->visible && focus->handler &&
        focus->handler->OnKey(key)) {
        return true;
    }
    if (!translator || !keyWindow) return false;
    const int command = translator(key);
    if (command == 0) return false;
    auto* w = static_cast<HeadlessWindow*>(keyWindow);
    if (w->handler) w->handler->OnCommand(command, 0);
    return true;
}

void HeadlessPlatform::ClickAt(Window* window, MouseButton button, int x, int y) {
    auto* w = static_cast<HeadlessWindow*>(window);
    const unsigned keys = button == MouseButton::Left ? kMkLeft : kMkRight;
    if (w->handler) w->handler->OnMouseButton(button, true, keys, x, y);
    // The press may have destroyed the window. FindWindow only compares addresses, so it must come
    // before any use of w.
    if (FindWindow(w) && w->handler) w->handler->OnMouseButton(button, false, 0, x, y);
}

// Plays the full sequence: press, release, press, double click, release. Since any step may
// destroy the window, it is looked up again each time.
void HeadlessPlatform::DoubleClickAt(Window* window, int x, int y) {
    auto* w = static_cast<HeadlessWindow*>(window);
    ClickAt(w, MouseButton::Left, x, y);
    if (!FindWindow(w) || !w->handler) return;
    w->handler->OnMouseButton(MouseButton::Left, true, kMkLeft, x, y);
    if (FindWindow(w) && w->handler) w->handler->OnDoubleClick(kMkLeft, x, y);
    if (FindWindow(w) && w->handler) w->handler->OnMouseButton(MouseButton::Left, false, 0, x, y);
}

void HeadlessPlatform::Wheel(Window* window, int lines) {
    auto* w = static_cast<HeadlessWindow*>(window);
    if (!(w->style & kStyleInput)) return;
    // One scroll event per line: -3 sends three line-down events. The loop stops if a handler
    // destroys the window.
    for (int i = 0; i < (lines < 0 ? -lines : lines) && FindWindow(w) && w->handler; ++i) {
        w->handler->OnScroll(true, lines > 0 ? kSbLineUp : kSbLineDown, 0, nullptr);
    }
}

bool HeadlessPlatform::FindWindow(const HeadlessWindow* window) const {
    for (const auto& w : windows_)
        if (w.get() == window) return true;
    return false;
}

void HeadlessPlatform::AdvanceTime(unsigned milliseconds) {
    const uint64_t end = nowMs + milliseconds;
    for (;;) {
        // Searched afresh each time round, because a handler may add, restart or kill timers. With
        // a period of 100 set at 0, advancing by 250 fires at 100 and 200 and leaves the next due
        // at 300.
        auto next = std::min_element(
            timers.begin(), timers.end(),
            [](const TimerEntry& a, const TimerEntry& b) { return a.due < b.due; });
        if (next == timers.end() || next->due > end) break;
        MoveClocks(next->due);
        // Moved on before the handler runs, and from the due time rather than the end time, so
        // periods do not drift. The minimum of 1 keeps a zero period from firing forever at the
        // same instant.
        next->due += std::max(1u, next->period);
        // Window and id are copied out because the handler may change the timer list and
        // invalidate next.
        HeadlessWindow* w = next->window;
        const unsigned id = next->id;
        if (w->handler) w->handler->OnTimer(static_cast<int>(id));
    }
    MoveClocks(end);
}

// The calendar clocks move with the timer clock, so what a timer reads matches its due time;
// unixSeconds stays as the test set it.
void HeadlessPlatform::MoveClocks(uint64_t toMs) {
    // The clocks never run backwards. This also protects the unsigned subtraction below, for
    // instance when a timer handler has itself advanced time past the target.
    if (toMs <= nowMs) return;
    AddMilliseconds(utcTime, toMs - nowMs);
    AddMilliseconds(localTime, toMs - nowMs);
    nowMs = toMs;
}

std::vector<HeadlessWindow*> HeadlessPlatform::WindowsOfKind(WindowKind kind) const {
    std::vector<HeadlessWindow*> out;
    for (const auto& w : windows_)
        if (w->kind == kind) out.push_back(w.get());
    return out;
}

// Looks at direct children only, in creation order; a null parent searches the top-level windows.
HeadlessWindow* HeadlessPlatform::FindChild(Window* parent, int id) const {
    for (const auto& w : windows_)
        if (w->parent == parent && w->id == id) return w.get();
    return nullptr;
}

// ---------------------------------------------------------------- painter

void RecordingPainter::FillRect(const Rect& rect, Colour colour) {
    DrawCall c;
    c.kind = DrawCall::Fill;
    c.rect = rect;
    c.colour = colour;
    // Coordinates are recorded as given, with the origin beside them rather than added in.
    c.origin = origin_;
    calls.push_back(std::move(c));
}

void RecordingPainter::SetPen(Colour colour, int width) {
    pen_ = colour;
    penWidth_ = width;
}

void RecordingPainter::LineTo(int x, int y) {
    DrawCall c;
    c.kind = DrawCall::Line;
    c.from = pos_;
    c.to = {x, y};
    c.colour = pen_;
    c.penWidth = penWidth_;
    c.origin = origin_;
    calls.push_back(std::move(c));
    // The end becomes the next start, so successive calls draw a connected line.
    pos_ = {x, y};
}

// Text metrics are simple rules, not real fonts: a character is half the height, at least 1.
// Height -13 gives 6, and height 0 counts as 16 and gives 8.
int RecordingPainter::CharWidth(const LogFont& font) {
    const int h = font.height < 0 ? -font.height : font.height;
    return std::max(1, (h == 0 ? 16 : h) / 2);
}

int RecordingPainter::LineHeight(const LogFont& font) {
    const int h = font.height < 0 ? -font.height : font.height;
    return h == 0 ? 16 : h;
}

int RecordingPainter::DrawText(const char* text, int length, Rect& rect, unsigned format) {
    // A negative length means the text is zero-terminated; a null text then counts as empty.
    if (length < 0) length = text ? static_cast<int>(std::char_traits<char>::length(text)) : 0;
    // Measuring changes only the right and bottom edges and records no call. Five characters at
    // height 16 make the rectangle 40 wide and 16 high.
    if (format & kDtCalcRect) {
        const Point e = TextExtent(text, length);
        rect.right = rect.left + e.x;
        rect.bottom = rect.top + e.y;
        return e.y;
    }
    DrawCall c;
    c.kind = DrawCall::Text;
    c.rect = rect;
    c.text.assign(text ? text : "", static_cast<size_t>(length));
    c.format = format;
    c.colour = textColour_;
    c.font = font_;
    c.transparent = transparent_;
    c.origin = origin_;
    calls.push_back(std::move(c));
    return LineHeight(font_);
}

// Depends on the length alone, as one line; the characters themselves are not looked at.
Point RecordingPainter::TextExtent(const char*, int length) {
    return {CharWidth(font_) * std::max(0, length), LineHeight(font_)};
}

void RecordingPainter::DrawIcon(int x, int y, int iconId, int size) {
    DrawCall c;
    c.kind = DrawCall::Icon;
    c.rect = {x, y, x + size, y + size};
    c.resourceId = iconId;
    c.origin = origin_;
    calls.push_back(std::move(c));
}

void RecordingPainter::DrawBitmap(const Rect& rect, int bitmapId) {
    DrawCall c;
    c.kind = DrawCall::Bitmap;
    c.rect = rect;
    c.resourceId = bitmapId;
    c.origin = origin_;
    calls.push_back(std::move(c));
}

// Fixed colours keep recorded drawings independent of the machine's theme; a value outside the
// listed ones gets light grey.
Colour RecordingPainter::GetSystemColour(SystemColour which) const {
    switch (which) {
        case SystemColour::ButtonFace:
            return kLightGrey;
        case SystemColour::ButtonShadow:
            return Rgb(128, 128, 128);
        case SystemColour::ButtonHighlight:
            return kWhite;
        case SystemColour::WindowText:
            return kBlack;
        case SystemColour::Window:
            return kWhite;
    }
    return kLightGrey;
}

}  // namespace nbx
