#pragma once
// Movie render graphs: nodes with labelled pins joined by edges, an input node and
// an output node whose "Globals" pins carry the global settings chain and whose
// member pins (one per branch) carry the render branches. An input pin holds at
// most one edge; a new edge into it replaces the old one.
#include <vector>

#include "engine/core/object/Object.h"

class UMovieGraphNode;

class UMovieGraphPin : public UObject {
  D2_CLASS(UMovieGraphPin, UObject)
 public:
  FName Label;
  bool bIsInputPin = false;
  UMovieGraphNode* GetNode() const;
  UMovieGraphPin* GetFirstConnectedPin() const;
  std::vector<UMovieGraphPin*> GetAllConnectedPins() const;
  bool IsConnected() const { return !GetAllConnectedPins().empty(); }
  // Output pins accept edges to input pins of another node.
  bool CanCreateConnection(const UMovieGraphPin* Other) const;

 private:
  friend class UMovieGraphConfig;
  std::vector<TWeakObjectPtr<UMovieGraphPin>> Connections;
};

class UMovieGraphNode : public UObject {
  D2_CLASS(UMovieGraphNode, UObject)
 public:
  void PostInitProperties() override;
  UMovieGraphPin* GetInputPin(const FName& Label) const;
  UMovieGraphPin* GetOutputPin(const FName& Label) const;
  const std::vector<TObjectPtr<UMovieGraphPin>>& GetInputPins() const { return InputPins; }
  const std::vector<TObjectPtr<UMovieGraphPin>>& GetOutputPins() const { return OutputPins; }
  // The node feeding the unnamed input, or null.
  UMovieGraphNode* GetUpstreamNode(const FName& InputLabel = NAME_None) const;

 protected:
  // Pins a node class starts with: one unnamed input and one unnamed output.
  virtual bool HasDefaultPins() const { return true; }
  UMovieGraphPin* AddPin(const FName& Label, bool bInput);
  bool RenamePin(UMovieGraphPin* Pin, const FName& NewLabel);

 private:
  friend class UMovieGraphConfig;
  friend class UMovieGraphInterfaceBase;
  std::vector<TObjectPtr<UMovieGraphPin>> InputPins;
  std::vector<TObjectPtr<UMovieGraphPin>> OutputPins;
};

// A branch member of the graph (an input or an output of the graph), named by SetMemberName.
class UMovieGraphInterfaceBase : public UObject {
  D2_CLASS(UMovieGraphInterfaceBase, UObject)
 public:
  // False when the name is empty or another member on the same side has it.
  bool SetMemberName(const FString& NewName);
  const FString& GetMemberName() const { return MemberName; }

 private:
  friend class UMovieGraphConfig;
  FString MemberName;
  TWeakObjectPtr<UMovieGraphNode> Node;
  TWeakObjectPtr<UMovieGraphPin> Pin;
};
class UMovieGraphInput : public UMovieGraphInterfaceBase {
  D2_CLASS(UMovieGraphInput, UMovieGraphInterfaceBase)
};
class UMovieGraphOutput : public UMovieGraphInterfaceBase {
  D2_CLASS(UMovieGraphOutput, UMovieGraphInterfaceBase)
};

// The graph's entry: output pins "Globals" and one per input member.
class UMovieGraphInputNode : public UMovieGraphNode {
  D2_CLASS(UMovieGraphInputNode, UMovieGraphNode)
 protected:
  bool HasDefaultPins() const override { return false; }
};
// The graph's end: input pins "Globals" and one per output member.
class UMovieGraphOutputNode : public UMovieGraphNode {
  D2_CLASS(UMovieGraphOutputNode, UMovieGraphNode)
 protected:
  bool HasDefaultPins() const override { return false; }
};

class UMovieGraphConfig : public UObject {
  D2_CLASS(UMovieGraphConfig, UObject)
 public:
  static const FName GlobalsPinName;  // "Globals"

  void PostInitProperties() override;
  UMovieGraphInputNode* GetInputNode() const { return InputNode.Get(); }
  UMovieGraphOutputNode* GetOutputNode() const { return OutputNode.Get(); }

  // A node of Class (a UMovieGraphNode class that is not abstract), or null.
  UMovieGraphNode* CreateNodeByClass(const UClass* Class);
  template <class T>
  T* CreateNodeByClass() { return static_cast<T*>(CreateNodeByClass(T::StaticClass())); }
  const std::vector<TObjectPtr<UMovieGraphNode>>& GetNodes() const { return Nodes; }
  template <class T>
  T* FindNodeOfClass() const {
    for (const auto& N : Nodes) {
      if (auto* Typed = Cast<T>(N.Get())) return Typed;
    }
    return nullptr;
  }

  // False when a pin is missing or cannot take the edge.
  bool AddLabeledEdge(UMovieGraphNode* FromNode, const FName& FromPinLabel, UMovieGraphNode* ToNode,
                      const FName& ToPinLabel);
  bool RemoveAllOutboundEdges(UMovieGraphNode* Node);
  bool RemoveInboundEdges(UMovieGraphNode* Node, const FName& PinLabel);

  // New branch members; each is unnamed until SetMemberName.
  UMovieGraphInput* AddInput();
  UMovieGraphOutput* AddOutput();
  // Names of the output members (the branches), in the order they were added.
  std::vector<FString> GetOutputMemberNames() const;

 private:
  TObjectPtr<UMovieGraphInputNode> InputNode;
  TObjectPtr<UMovieGraphOutputNode> OutputNode;
  std::vector<TObjectPtr<UMovieGraphNode>> Nodes;
  std::vector<TObjectPtr<UMovieGraphInterfaceBase>> Members;
};
