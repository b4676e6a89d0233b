// One page of the options sheet, bound to the object it edits. A page object lives as long as
// its owner; its window exists only while the sheet shows it (created on first show).
#pragma once

#include <cstdint>
#include <string>

#include "files/log_font.h"
#include "platform/dialog.h"
#include "platform/platform.h"

namespace nbx {

// The kinds of event a page window passes to HandleMessage.
enum class PageMessage {
    Command,     // a control's command
    Destroy,     // the page window goes away
    Apply,       // OK or Apply
    KillActive,  // the page is about to be left
    SetActive,   // the page is shown
};

// Page message results (messageResult).
enum : int { kPsnRetNoError = 0, kPsnRetInvalidNoChangePage = 2 };

// Font picker flags.
enum : unsigned {
    kCfScreenFonts = 0x1,
    kCfInitToLogFontStruct = 0x40,
    kCfEffects = 0x100,  // offer the text colour too
};

class PropertyPage : public PageHandler {
public:
    // Concrete pages give their template and title (the title must outlive the page).
    PropertyPage(const DialogTemplate* dialogTemplate, const char* title);
    ~PropertyPage() override;
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    // What the sheet shows for this page, run on windowSystem (its pickers, message boxes and
    // child windows).
    SheetPage Descriptor(Platform& windowSystem);

    // --- slots ---
    // The page window exists and becomes host(). Concrete pages fill their controls after calling
    // this.
    virtual void Attach(DialogHost& page);
    // Default: Destroy calls OnDestroy; Command goes to OnCommand; Apply sets messageResult
    // from OnApply (kPsnRetNoError when it returned 1, else kPsnRetInvalidNoChangePage);
    // KillActive calls OnKillActive; SetActive calls OnSetActive. True when handled.
    virtual bool HandleMessage(PageMessage message, int id, int notification);
    virtual void OnDestroy();
    virtual bool OnCommand(int id, int notification);
    // 1 when the page's values were accepted.
    virtual int OnApply();
    // Remembers this page's title in startPage (when given), the one the sheet opens on next
    // time.
    virtual void OnSetActive();
    // Lets the page be left (messageResult 0).
    virtual void OnKillActive();

    // The font picker owned by the page window, starting from logFont and colour. On OK the
    // choice is stored (the colour only with kCfEffects) and 1 returned; otherwise logFont
    // is restored exactly as it was, colour is untouched and 0 returned.
    int PickFont(LogFont& logFont, Colour& colour, unsigned flags);

    // A field read as an unsigned number: leading and trailing blanks allowed, anything else
    // (an empty field, a sign, a letter, a value beyond 32 bits) reads as 0. Values are capped
    // at the int32 maximum so that no setting wraps negative.
    int32_t ItemUnsigned(int id) const;
    void SetItemUnsigned(int id, int64_t value);
    static int32_t ReadUnsigned(const std::string& text);

    int templateId = 0;
    const DialogTemplate* dialogTemplate = nullptr;
    const char* title = nullptr;
    std::string* startPage = nullptr;
    // The page window; null while none exists.
    DialogHost* host() const { return host_; }
    // The window system of the sheet the page was last put in.
    Platform& WindowSystem() const { return *windowSystem_; }
    // The answer to the last Apply or KillActive.
    int messageResult = kPsnRetNoError;

private:
    // The platform's events, routed to HandleMessage.
    void OnInit(DialogHost& page) final;
    bool OnCommand(DialogHost& page, int id, int notification) final;
    void OnDestroy(DialogHost& page) final;
    int OnApply(DialogHost& page) final;
    void OnSetActive(DialogHost& page) final;
    bool OnKillActive(DialogHost& page) final;

    DialogHost* host_ = nullptr;
    Platform* windowSystem_ = nullptr;
};

}  // namespace nbx
