object a: T
  Anchors = [akLeft, 
