// Construction of the calculator: the elements with their settings, in creation order; the links,
// in the order they are joined; the setup calls and the unit sub-schemes; destruction in reverse.
#include "scheme/RcFilterScheme.h"

#include <initializer_list>

#include "platform/Cp1251.h"
#include "scheme/CapacitanceUnitScheme.h"
#include "scheme/ResistanceUnitScheme.h"
#include "scheme/SchemeParts.h"
#include "ui/Session.h"

namespace rcf {

namespace {

constexpr TColor ButtonFace = platform::ColorButtonFace;
constexpr TColor WindowBackground = platform::ColorWindow;
constexpr std::uint8_t Sunken = 0;
constexpr std::uint8_t Flat = 1;

// The settings every windowed element of this window shares, in one row of the layout table.
void Place(WindowElement& e, std::int32_t left, std::int32_t top, std::int32_t width,
           std::int32_t height, TColor color, std::uint8_t fontSize, std::uint8_t edge) {
  e.Left = left;
  e.Top = top;
  e.Width = width;
  e.Height = height;
  e.Color = color;
  MakeFont(e.Font, "MS Sans Serif", fontSize, 0, 0, 1);
  e.ParentFont = 0;
  e.Visible = 1;
  e.Enabled = 1;
  e.TabOrder = 0;
  e.EdgeStyle = edge;
  e.Hint.clear();
}

std::unique_ptr<EditBox> MakeEditBox(MainForm& form, std::int32_t top) {
  auto box = std::make_unique<EditBox>(&form.window());
  Place(*box, 210, top, 65, 20, WindowBackground, 8, Sunken);
  box->Text = "1";
  box->Alignment = 1;
  box->ReadOnly = 0;
  box->Password = 0;
  box->MaxLength = 0;
  box->Init();
  return box;
}

std::unique_ptr<ComboBox> MakeUnitList(MainForm& form, std::int32_t top, std::string items,
                                       std::string text) {
  auto list = std::make_unique<ComboBox>(&form.window());
  Place(*list, 290, top, 55, 21, WindowBackground, 8, Flat);
  list->Strings = std::move(items);
  list->Text = std::move(text);
  list->Editable = 1;
  list->Sorted = 0;
  list->OutputMode = 0;
  list->DropDownCount = 3;
  list->Init();
  return list;
}

// Captions and units size themselves to their text; results are right-aligned in a fixed box.
std::unique_ptr<Label> MakeLabel(MainForm& form, std::int32_t left, std::int32_t top,
                                 std::int32_t width, std::string caption, bool result) {
  auto label = std::make_unique<Label>(&form.window());
  Place(*label, left, top, width, 20, ButtonFace, 10, Flat);
  label->Caption = std::move(caption);
  label->SetAutoSize(result ? 0 : 1);
  label->SetAlignment(result ? 1 : 0);
  label->Init();
  return label;
}

std::unique_ptr<Hub> MakeHub(std::uint8_t inCount, std::uint16_t outCount) {
  auto hub = std::make_unique<Hub>();
  hub->InCount = inCount;
  hub->SetOutCount(outCount);
  return hub;
}

std::unique_ptr<Formula> MakeFormula(std::int32_t argCount, std::string_view text) {
  auto formula = std::make_unique<Formula>();
  formula->SetArgCount(argCount);
  formula->SetFormulaText(text);
  formula->SetResultIsReal(true);
  formula->SetDefaultValue(0);
  formula->SetAngleUnit(0);
  formula->SetExternalFuncIndex(0);
  return formula;
}

std::unique_ptr<Constant> MakeSelector(std::int32_t index) {
  auto constant = std::make_unique<Constant>();
  MakeInt(constant->Data, index);
  return constant;
}

std::unique_ptr<SubSchemeHolder> MakeHolder(MainForm& form, void* owner) {
  auto holder = std::make_unique<SubSchemeHolder>(&form.window());
  holder->CreateOnUse = false;
  holder->Owner = owner;
  holder->outEvent.resize(1);
  holder->getData.resize(1);
  return holder;  // Creator is assigned once the links into it are made
}

}  // namespace

RcFilterScheme*& MainScheme() { return UiScope::InForce().mainScheme; }

RcFilterScheme::RcFilterScheme() try {
  MainScheme() = this;

  MainWindow = std::make_unique<MainForm>();
  Place(*MainWindow, 0, 0, 375, 240, ButtonFace, 8, Flat);
  MainWindow->Caption = "Калькулятор RC-фильтра"_cp;
  MainWindow->BorderStyle = 1;
  MainWindow->WindowState = 0;
  MainWindow->Icon = "ICON0";
  MainWindow->AlphaBlend = 255;
  MainWindow->PlacementHandler = &CenterOnScreen;
  MainWindow->Init();
  MainForm& form = *MainWindow;

  EditC = MakeEditBox(form, 50);
  EditR = MakeEditBox(form, 20);
  UnitC = MakeUnitList(form, 50, "мкФ\r\nнФ\r\nпФ"_cp, "мкФ"_cp);
  UnitR = MakeUnitList(form, 20, "Ом\r\nкОм\r\nМОм"_cp, "Ом"_cp);
  UnitSec63 = MakeLabel(form, 320, 95, 26, "сек"_cp, false);
  CaptionFreq = MakeLabel(form, 20, 155, 199, "Частота среза фильтра (-3dB)"_cp, false);
  UnitSec95 = MakeLabel(form, 320, 125, 26, "сек"_cp, false);
  UnitHz = MakeLabel(form, 325, 155, 19, "Гц"_cp, false);
  Caption95 = MakeLabel(form, 20, 125, 188, "Заряд конденсатора до 95%"_cp, false);
  Caption63 = MakeLabel(form, 20, 95, 188, "Заряд конденсатора до 63%"_cp, false);
  CaptionC = MakeLabel(form, 20, 50, 156, "Емкость конденсатора"_cp, false);
  CaptionR = MakeLabel(form, 20, 20, 181, "Сопротивление резистора"_cp, false);

  SizeLimits = std::make_unique<SizeLimiter>(&form.window());
  SizeLimits->Active = 1;
  SizeLimits->MinWidth = 375;
  SizeLimits->MinHeight = 240;
  SizeLimits->MaxWidth = 375;
  SizeLimits->MaxHeight = 240;
  SizeLimits->MaxLeft = 0;
  SizeLimits->MaxTop = 0;
  SizeLimits->MaxAtWindow = 0;

  FormulaTau = MakeFormula(4, "%1 * %2 * %3 / %4");
  HubR = MakeHub(3, 1);
  HubC = MakeHub(4, 1);

  StartTimer = std::make_unique<Timer>();
  StartTimer->SetInterval(10);
  StartTimer->SetEnable(true);
  StartTimer->SetAutoStop(1);
  StartTimer->QueueTicks = false;

  Times3 = MakeArithmetic(Arithmetic::Multiply, 3.0);

  SelectKOhm = MakeSelector(1);
  FactorR = MakeHolder(form, this);
  DivisorC = MakeHolder(form, this);
  FormulaFreq = MakeFormula(1, "1/ (%1 * 3.14 * 2)");
  HubTau = MakeHub(1, 3);
  SelectMicroF = MakeSelector(0);
  HubStart = MakeHub(1, 3);

  StatusLine = std::make_unique<StatusBar>(&form.window());
  StatusLine->SizeGrip = 0;
  StatusLine->Text = "rcfilter " RCF_VERSION " — расчёт RC-фильтра"_cp;
  StatusLine->Visible = 1;
  StatusLine->Justify = 1;
  StatusLine->Build("");

  ResultTau = MakeLabel(form, 220, 95, 96, "0", true);
  Result95 = MakeLabel(form, 220, 125, 96, "0", true);
  ResultFreq = MakeLabel(form, 220, 155, 96, "0", true);

  FreqText = std::make_unique<Converter>();
  FreqText->Mode = Converter::RealToFixedText;
  FreqText->FieldWidth = 10;
  FreqText->Decimals = 3;

  EditC->outChange = MakeLink<&Hub::inEvent>(2, HubC.get());
  EditR->outChange = MakeLink<&Hub::inEvent>(2, HubR.get());
  UnitC->outChange = MakeLink<&Hub::inEvent>(0, HubC.get());
  UnitC->outSelect = MakeLink<&Hub::inEvent>(1, HubC.get());
  UnitR->outChange = MakeLink<&Hub::inEvent>(0, HubR.get());
  UnitR->outSelect = MakeLink<&Hub::inEvent>(1, HubR.get());
  FormulaTau->outResult = MakeLink<&Hub::inEvent>(0, HubTau.get());
  FormulaTau->getArg(1) = MakeLink<&EditBox::varText>(0, EditR.get());
  FormulaTau->getArg(2) = MakeLink<&SubSchemeHolder::varData>(0, FactorR.get());
  FormulaTau->getArg(3) = MakeLink<&EditBox::varText>(0, EditC.get());
  FormulaTau->getArg(4) = MakeLink<&SubSchemeHolder::varData>(0, DivisorC.get());
  HubR->outEvent[0] = MakeLink<&SubSchemeHolder::inEvent>(0, FactorR.get());
  HubC->outEvent[0] = MakeLink<&SubSchemeHolder::inEvent>(0, DivisorC.get());
  StartTimer->outStop = MakeLink<&Hub::inEvent>(0, HubStart.get());
  Times3->outResult = MakeLink<&Label::inText>(0, Result95.get());
  Times3->getOp1 = MakeLink<&Formula::varResult>(0, FormulaTau.get());
  SelectKOhm->outData = MakeLink<&ComboBox::inSelect>(6, UnitR.get());
  FactorR->getData[0] = MakeLink<&ComboBox::varIndex>(2, UnitR.get());
  FactorR->outEvent[0] = MakeLink<&Hub::inEvent>(3, HubC.get());
  DivisorC->outEvent[0] = MakeLink<&Formula::inCalc>(0, FormulaTau.get());
  DivisorC->getData[0] = MakeLink<&ComboBox::varIndex>(2, UnitC.get());
  FormulaFreq->outResult = MakeLink<&Converter::inConvert>(0, FreqText.get());
  FormulaFreq->getArg(1) = MakeLink<&Formula::varResult>(0, FormulaTau.get());
  HubTau->outEvent[0] = MakeLink<&Label::inText>(0, ResultTau.get());
  HubTau->outEvent[1] = Times3->LinkOperation(0);
  HubTau->outEvent[2] = MakeLink<&Formula::inCalc>(0, FormulaFreq.get());
  SelectMicroF->outData = MakeLink<&ComboBox::inSelect>(6, UnitC.get());
  HubStart->outEvent[0] = MakeLink<&Constant::inEmit>(0, SelectKOhm.get());
  HubStart->outEvent[1] = MakeLink<&Constant::inEmit>(0, SelectMicroF.get());
  HubStart->outEvent[2] = MakeLink<&WindowElement::inSetFocus>(2, EditR.get());
  ResultTau->getText = MakeLink<&Formula::varResult>(0, FormulaTau.get());
  Result95->getText = MakeLink<&Arithmetic::varResult>(0, Times3.get());
  ResultFreq->getText = MakeLink<&Converter::varResult>(0, FreqText.get());
  FreqText->outResult = MakeLink<&Label::inText>(0, ResultFreq.get());
  FreqText->getData = MakeLink<&Formula::varResult>(0, FormulaFreq.get());

  MainWindow->SetupHint();
  MainWindow->SetupLayout();
  MainWindow->SetupManager();
  for (WindowElement* e : std::initializer_list<WindowElement*>{
           EditC.get(), EditR.get(), UnitC.get(), UnitR.get(), UnitSec63.get(), CaptionFreq.get(),
           UnitSec95.get(), UnitHz.get(), Caption95.get(), Caption63.get(), CaptionC.get(),
           CaptionR.get()}) {
    e->SetupHint();
    e->SetupLayout();
  }

  FactorR->SetCreator(&ResistanceUnitScheme::Create);
  DivisorC->SetCreator(&CapacitanceUnitScheme::Create);

  for (Label* e : {ResultTau.get(), Result95.get(), ResultFreq.get()}) {
    e->SetupHint();
    e->SetupLayout();
  }
  MainWindow->TabNavigation();
} catch (...) {
  // The elements made so far are gone already; nothing may point at the half-made scheme.
  if (MainScheme() == this) MainScheme() = nullptr;
}

RcFilterScheme::~RcFilterScheme() {
  FreqText.reset();
  ResultFreq.reset();
  Result95.reset();
  ResultTau.reset();
  StatusLine.reset();
  HubStart.reset();
  SelectMicroF.reset();
  HubTau.reset();
  FormulaFreq.reset();
  DivisorC.reset();
  FactorR.reset();
  SelectKOhm.reset();
  Times3.reset();
  StartTimer.reset();
  HubC.reset();
  HubR.reset();
  FormulaTau.reset();
  SizeLimits.reset();
  CaptionR.reset();
  CaptionC.reset();
  Caption63.reset();
  Caption95.reset();
  UnitHz.reset();
  UnitSec95.reset();
  CaptionFreq.reset();
  UnitSec63.reset();
  UnitR.reset();
  UnitC.reset();
  EditR.reset();
  EditC.reset();
  MainWindow.reset();
  if (MainScheme() == this) MainScheme() = nullptr;
}

}  // namespace rcf
