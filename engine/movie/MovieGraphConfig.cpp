/*
 * Builds and edits the graph as pins that hold weak links to one another, each edge being stored
 * twice, once in the Connections of either end. AddLabeledEdge finds both pins by label and writes
 * both halves, and Disconnect removes both, so a walk from either side agrees. Reading goes
 * upstream: GetUpstreamNode follows an input pin to the node that feeds it. SetMemberName keeps a
 * member's name equal to its pin's label, so a branch can be found by name.
 */
#include "engine/movie/MovieGraphConfig.h"

#include "engine/core/StringUtil.h"

const FName UMovieGraphConfig::GlobalsPinName{"Globals"};

// AddPin creates each pin with its node as the outer, so the owner is read from there.
UMovieGraphNode* UMovieGraphPin::GetNode() const { return Cast<UMovieGraphNode>(GetOuter()); }

UMovieGraphPin* UMovieGraphPin::GetFirstConnectedPin() const {
  for (const auto& W : Connections) {
    if (UMovieGraphPin* P = W.Get()) return P;
  }
  return nullptr;
}

std::vector<UMovieGraphPin*> UMovieGraphPin::GetAllConnectedPins() const {
  std::vector<UMovieGraphPin*> Out;
  for (const auto& W : Connections) {
    if (UMovieGraphPin* P = W.Get()) Out.push_back(P);
  }
  return Out;
}

bool UMovieGraphPin::CanCreateConnection(const UMovieGraphPin* Other) const {
  return Other && !bIsInputPin && Other->bIsInputPin && Other->GetNode() != GetNode();
}

void UMovieGraphNode::PostInitProperties() {
  // Both pins can share NAME_None because inputs and outputs are looked up in separate lists.
  if (HasDefaultPins()) {
    AddPin(NAME_None, true);
    AddPin(NAME_None, false);
  }
}

UMovieGraphPin* UMovieGraphNode::AddPin(const FName& Label, bool bInput) {
  auto* Pin = NewObject<UMovieGraphPin>(this);
  Pin->Label = Label;
  Pin->bIsInputPin = bInput;
  (bInput ? InputPins : OutputPins).emplace_back(Pin);
  return Pin;
}

bool UMovieGraphNode::RenamePin(UMovieGraphPin* Pin, const FName& NewLabel) {
  if (!Pin || NewLabel.empty()) return false;
  // Only the pin's own side is searched for a clash, and a pin may keep the label it has. An
  // output member cannot be named "Globals", as the output node already has an input pin with that
  // label.
  const UMovieGraphPin* Existing = Pin->bIsInputPin ? GetInputPin(NewLabel) : GetOutputPin(NewLabel);
  if (Existing && Existing != Pin) return false;
  Pin->Label = NewLabel;
  return true;
}

namespace {
UMovieGraphPin* FindPin(const std::vector<TObjectPtr<UMovieGraphPin>>& Pins, const FName& Label) {
  for (const auto& P : Pins) {
    if (P && P->Label == Label) return P.Get();
  }
  return nullptr;
}

void Disconnect(UMovieGraphPin* A, UMovieGraphPin* B, std::vector<TWeakObjectPtr<UMovieGraphPin>>& AConnections,
                std::vector<TWeakObjectPtr<UMovieGraphPin>>& BConnections) {
  // Links to pins that no longer exist are dropped from both lists along the way.
  std::erase_if(AConnections, [B](const TWeakObjectPtr<UMovieGraphPin>& W) { return !W.Get() || W.Get() == B; });
  std::erase_if(BConnections, [A](const TWeakObjectPtr<UMovieGraphPin>& W) { return !W.Get() || W.Get() == A; });
}
}  // namespace

UMovieGraphPin* UMovieGraphNode::GetInputPin(const FName& Label) const { return FindPin(InputPins, Label); }
UMovieGraphPin* UMovieGraphNode::GetOutputPin(const FName& Label) const { return FindPin(OutputPins, Label); }

UMovieGraphNode* UMovieGraphNode::GetUpstreamNode(const FName& InputLabel) const {
  const UMovieGraphPin* Pin = GetInputPin(InputLabel);
  const UMovieGraphPin* From = Pin ? Pin->GetFirstConnectedPin() : nullptr;
  return From ? From->GetNode() : nullptr;
}

bool UMovieGraphInterfaceBase::SetMemberName(const FString& NewName) {
  UMovieGraphNode* N = Node.Get();
  UMovieGraphPin* P = Pin.Get();
  // The pin is renamed first, so a refused name leaves MemberName as it was.
  if (!N || !P || !N->RenamePin(P, NewName)) return false;
  MemberName = NewName;
  return true;
}

void UMovieGraphConfig::PostInitProperties() {
  InputNode = NewObject<UMovieGraphInputNode>(this, "InputNode");
  OutputNode = NewObject<UMovieGraphOutputNode>(this, "OutputNode");
  InputNode->AddPin(GlobalsPinName, false);
  OutputNode->AddPin(GlobalsPinName, true);
}

UMovieGraphNode* UMovieGraphConfig::CreateNodeByClass(const UClass* Class) {
  // The graph has one input and one output node, both made in PostInitProperties, so their classes
  // are refused here.
  if (!Class || Class->IsAbstract() || !Class->IsChildOf(UMovieGraphNode::StaticClass()) ||
      Class->IsChildOf(UMovieGraphInputNode::StaticClass()) || Class->IsChildOf(UMovieGraphOutputNode::StaticClass())) {
    return nullptr;
  }
  auto* Node = Cast<UMovieGraphNode>(StaticConstructObject(Class, this, NAME_None, RF_Transient));
  if (Node) Nodes.emplace_back(Node);
  return Node;
}

bool UMovieGraphConfig::AddLabeledEdge(UMovieGraphNode* FromNode, const FName& FromPinLabel, UMovieGraphNode* ToNode,
                                       const FName& ToPinLabel) {
  if (!FromNode || !ToNode) return false;
  UMovieGraphPin* From = FromNode->GetOutputPin(FromPinLabel);
  UMovieGraphPin* To = ToNode->GetInputPin(ToPinLabel);
  if (!From || !From->CanCreateConnection(To)) return false;
  // The old edge goes only after the new one has passed the check, so a failed call changes
  // nothing. GetAllConnectedPins returns a copy, which lets Disconnect erase from Connections
  // during the loop. Adding an edge that exists removes it and adds it again, without a duplicate.
  for (UMovieGraphPin* Old : To->GetAllConnectedPins()) Disconnect(To, Old, To->Connections, Old->Connections);
  From->Connections.emplace_back(To);
  To->Connections.emplace_back(From);
  return true;
}

bool UMovieGraphConfig::RemoveAllOutboundEdges(UMovieGraphNode* Node) {
  if (!Node) return false;
  for (const auto& Pin : Node->OutputPins) {
    for (UMovieGraphPin* Other : Pin->GetAllConnectedPins()) Disconnect(Pin.Get(), Other, Pin->Connections, Other->Connections);
  }
  return true;
}

bool UMovieGraphConfig::RemoveInboundEdges(UMovieGraphNode* Node, const FName& PinLabel) {
  UMovieGraphPin* Pin = Node ? Node->GetInputPin(PinLabel) : nullptr;
  if (!Pin) return false;
  for (UMovieGraphPin* Other : Pin->GetAllConnectedPins()) Disconnect(Pin, Other, Pin->Connections, Other->Connections);
  return true;
}

UMovieGraphInput* UMovieGraphConfig::AddInput() {
  auto* Member = NewObject<UMovieGraphInput>(this);
  Member->Node = InputNode.Get();
  // An input of the graph is an output pin on the input node. The label built from the unique ID
  // keeps unnamed members apart until SetMemberName replaces it.
  Member->Pin = InputNode->AddPin(Printf("__member_%llu", (unsigned long long)Member->GetUniqueID()), false);
  Members.emplace_back(Member);
  return Member;
}

UMovieGraphOutput* UMovieGraphConfig::AddOutput() {
  auto* Member = NewObject<UMovieGraphOutput>(this);
  Member->Node = OutputNode.Get();
  Member->Pin = OutputNode->AddPin(Printf("__member_%llu", (unsigned long long)Member->GetUniqueID()), true);
  Members.emplace_back(Member);
  return Member;
}

std::vector<FString> UMovieGraphConfig::GetOutputMemberNames() const {
  std::vector<FString> Out;
  for (const auto& M : Members) {
    if (Cast<UMovieGraphOutput>(M.Get()) && !M->GetMemberName().empty()) Out.push_back(M->GetMemberName());
  }
  return Out;
}
