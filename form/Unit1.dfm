object Form1: TForm1
  Left = 192
  Top = 130
  ClientHeight = 235
  ClientWidth = 501
  Caption = 'Form1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  AutoScroll = False
  OldCreateOrder = False
  DesignSize = (
    501
    235)
  PixelsPerInch = 96
  TextHeight = 13
  object Image2: TImage
    Left = 0
    Top = 0
    Width = 105
    Height = 65
    Anchors = [akLeft, akTop, akRight, akBottom]
    IncrementalDisplay = True
    Transparent = True
    OnMouseDown = Image2MouseDown
    OnMouseMove = Image2MouseMove
    OnMouseUp = Image2MouseUp
  end
  object Image1: TImage
    Left = 5
    Top = 20
    Width = 30
    Height = 20
    AutoSize = True
    Transparent = True
  end
  object Button1: TButton
    Left = 416
    Top = 202
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'Init'
    TabOrder = 0
    OnClick = Button1Click
  end
  object RadioGroup1: TRadioGroup
    Left = 280
    Top = 194
    Width = 129
    Height = 33
    Anchors = [akRight, akBottom]
    Columns = 2
    ItemIndex = 0
    Items.Strings = (
      '1'
      '2')
    TabOrder = 1
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 100
    OnTimer = Timer1Timer
  end
end
