object a: T
  Caption = 'abc
end
